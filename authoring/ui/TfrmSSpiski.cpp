/*
 * Builds a dialog with two buttons, a list box and three sunken status panels, and shows one of
 * two string lists on request. The box starts empty; a button click hands its list to showList,
 * which replaces the content and writes the new count to the first panel. The dialog reads the
 * lists and does not change them.
 */
#include "authoring/ui/TfrmSSpiski.h"

#include "foundation/TStringList.h"
#include "foundation/ui/NamedControl.h"
#include "platform/ui/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSSpiski::TfrmSSpiski(QWidget* parent, const TStringList* slHolder, const TStringList* slPaint)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSSpiski"));
    setWindowTitle(QStringLiteral("Списки"));
    resize(700, 500);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    btnSlHolder = named<QPushButton>(this, "btnSlHolder", QStringLiteral("slHolder"));
    btnSlPaint = named<QPushButton>(this, "btnSlPaint", QStringLiteral("slPaint"));
    buttons->addWidget(btnSlHolder);
    buttons->addWidget(btnSlPaint);
    buttons->addStretch();
    layout->addLayout(buttons);
    ListBox1 = named<QListWidget>(this, "ListBox1");
    ListBox1->setUniformItemSizes(true);
    layout->addWidget(ListBox1, 1);
    auto* status = new QHBoxLayout;
    StatusBar1Panel0 = named<QLabel>(this, "StatusBar1Panel0");
    StatusBar1Panel1 = named<QLabel>(this, "StatusBar1Panel1");
    StatusBar1Panel2 = named<QLabel>(this, "StatusBar1Panel2");
    for (QLabel* panel : {StatusBar1Panel0, StatusBar1Panel1, StatusBar1Panel2}) {
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        status->addWidget(panel, 1);
    }
    layout->addLayout(status);
    // The pointers are captured as given and read at each click, so both lists must outlive the
    // dialog; a list changed in between shows its new lines on the next click.
    connect(btnSlHolder, &QPushButton::clicked, this, [this, slHolder] { showList(slHolder); });
    connect(btnSlPaint, &QPushButton::clicked, this, [this, slPaint] { showList(slPaint); });
}

void TfrmSSpiski::showList(const TStringList* list) {
    platform::ui::WaitCursorScope wait;
    ListBox1->clear();
    // A null list leaves the box empty, and the panel then shows 0.
    if (list)
        ListBox1->addItems(list->ToQStringList());
    StatusBar1Panel0->setText(QString::number(ListBox1->count()));
}
