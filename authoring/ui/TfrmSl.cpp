/*
 * Fills a list box once, in the constructor, with numbered lines near a chosen index, and copies
 * clicked lines to a memo.
 */
#include "authoring/ui/TfrmSl.h"

#include "foundation/TStringList.h"
#include "foundation/ui/NamedControl.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QStringList TfrmSl::NeighbourLines(const TStringList& slHolder, int selected) {
    QStringList out;
    if (selected < 0 || selected >= slHolder.Count())
        return out;
    for (int i = qMax(selected - 5, 0); i <= qMin(selected + 5, slHolder.Count() - 1); ++i)
        out << QString::number(i) + QStringLiteral(" - ") + slHolder[i];
    return out;
}

TfrmSl::TfrmSl(QWidget* parent, const TStringList& slHolder, int selected) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSl"));
    setWindowTitle(QStringLiteral("Списки"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(720, 420);
    auto* layout = new QVBoxLayout(this);
    Memo1 = named<QPlainTextEdit>(this, "Memo1");
    ListBox1 = named<QListWidget>(this, "ListBox1");
    layout->addWidget(Memo1, 1);
    layout->addWidget(ListBox1, 2);
    ListBox1->addItems(NeighbourLines(slHolder, selected));
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Memo1->appendPlainText(item->text()); });
}
