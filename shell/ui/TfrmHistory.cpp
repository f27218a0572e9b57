/*
 * Shows a text file of the program folder in a read-only dialog. All the work is done in the
 * constructor: it builds the controls, then loads the file, and when that fails the message
 * appears before the dialog itself is shown, with its text field left empty.
 */
#include "shell/ui/TfrmHistory.h"

#include "foundation/TStringList.h"
#include "foundation/UComVarEnv.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHistory::TfrmHistory(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Список изменений в программе"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    auto* bottom = new QHBoxLayout;
    cbxNoShow = new QCheckBox(QStringLiteral("Больше не показывать это окно"), this);
    cbxNoShow->setObjectName(QStringLiteral("cbxNoShow"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(cbxNoShow);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Closing by the button gives Accepted; Esc gives QDialog's Rejected.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    TStringList text;
    if (text.LoadFromFile(UComVar::ProgramFile(FileName)))
        Memo1->setPlainText(text.Text());
    else
        platform::ui::showMessage(NotFoundMessage);
}
