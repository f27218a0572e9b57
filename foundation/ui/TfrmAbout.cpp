/*
 * Builds the whole about box in the constructor: centred labels above an OK button that accepts
 * the dialog. The label texts are joined from global values at that moment, so these must be
 * filled in before the dialog is created, and a later change does not reach an open one.
 */
#include "foundation/ui/TfrmAbout.h"

#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent owns the label and deletes it.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе !"));

    lbVersia = makeLabel(this, "lbVersia",
                         QStringLiteral("Версия ") + UGlVar::AddVersionNo + QStringLiteral(" от ") +
                             UGlVar::VersDate);
    lbBuildDate = makeLabel(this, "lbBuildDate", QStringLiteral("Сборка от ") + UGlVar::BuildDate);
    lbContact1 = makeLabel(this, "lbContact1", QStringLiteral("Телефон: ") + UComVar::RQ_Phone);
    lbContact2 = makeLabel(this, "lbContact2", QStringLiteral("Электронная почта: ") + UComVar::RQ_EMail);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Enter presses OK.
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbVersia);
    layout->addWidget(lbBuildDate);
    layout->addSpacing(8);
    layout->addWidget(lbContact1);
    layout->addWidget(lbContact2);
    layout->addSpacing(8);
    // The alignment keeps the button at its own width; without it the layout would stretch it
    // across the dialog.
    layout->addWidget(btnOk, 0, Qt::AlignHCenter);
}
