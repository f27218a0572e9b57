/*
 * Builds the copy dialog and hands its fields to the CopiFile functions, which read from the
 * archive given at construction. A single copy answers in a message box, while the clipboard
 * commands write to the log. Those two take the text as a parameter, so they work the same on text
 * that did not come from the clipboard.
 */
#include "viewer/ui/TfrmCopiFile.h"

#include "foundation/SysUtils.h"
#include "platform/ui/Ui.h"
#include "viewer/CopiFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The reader is kept by reference and must outlive the dialog. The widgets are children of the
// dialog and are freed with it.
TfrmCopiFile::TfrmCopiFile(const platform::zip::ZipReader& reader, QWidget* owner)
    : QDialog(owner), reader_(reader) {
    setObjectName(QStringLiteral("frmCopiFile"));
    setWindowTitle(QStringLiteral("Копирование файлов"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edFileFrom = new QLineEdit(this);
    edFileFrom->setObjectName(QStringLiteral("edFileFrom"));
    edDirTo = new QLineEdit(this);
    edDirTo->setObjectName(QStringLiteral("edDirTo"));
    form->addRow(QStringLiteral("Файл (из Data.001)"), edFileFrom);
    form->addRow(QStringLiteral("Куда"), edDirTo);
    layout->addLayout(form);
    mmLog = new QPlainTextEdit(this);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    // The stretch gives the log the extra height when the dialog grows.
    layout->addWidget(mmLog, 1);

    auto* buttons = new QHBoxLayout;
    btnCopy = new QPushButton(QStringLiteral("Копировать"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnStreamCopy = new QPushButton(this);
    btnStreamCopy->setObjectName(QStringLiteral("btnStreamCopy"));
    btnStreamCopy->setText(QStringLiteral("..."));
    btnStreamCopy->setToolTip(QStringLiteral("Коприровать через поток"));
    btnClipboard = new QToolButton(this);
    btnClipboard->setObjectName(QStringLiteral("btnClipboard"));
    // A press opens the menu at once, so the button needs no click handler of its own.
    btnClipboard->setPopupMode(QToolButton::InstantPopup);
    btnClipboard->setArrowType(Qt::DownArrow);
    auto* menu = new QMenu(btnClipboard);
    miShowClipboard = menu->addAction(QStringLiteral("Посмотреть какие файлы в буфере"));
    miExtractClipboard = menu->addAction(QStringLiteral("Извлечь файлы из буфера"));
    btnClipboard->setMenu(menu);
    btnCancel = new QPushButton(QStringLiteral("Отменить"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnStreamCopy);
    buttons->addWidget(btnClipboard);
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnCopy, &QPushButton::clicked, this, &TfrmCopiFile::btnCopyClick);
    connect(btnStreamCopy, &QPushButton::clicked, this, &TfrmCopiFile::btnStreamCopyClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clipboard is read when the command is chosen, not when the dialog opens, so text copied
    // in the meantime is used.
    connect(miShowClipboard, &QAction::triggered, this,
            [this] { ShowClipboardNames(QApplication::clipboard()->text()); });
    connect(miExtractClipboard, &QAction::triggered, this,
            [this] { ExtractClipboardNames(QApplication::clipboard()->text()); });
    resize(520, 360);
}

void TfrmCopiFile::btnCopyClick() {
    // The text CopyEntry returns is shown as it is, and the dialog stays open for the next name.
    platform::ui::showMessage(CopiFile::CopyEntry(reader_, edFileFrom->text(), edDirTo->text()));
}

// Both copy commands extract with the archive's password and check the result, so they do
// the same work.
void TfrmCopiFile::btnStreamCopyClick() {
    btnCopyClick();
}

void TfrmCopiFile::ShowClipboardNames(const QString& clipboardText) {
    // Cleared before the check, so a blank clipboard leaves an empty log and not the names of an
    // earlier run.
    mmLog->clear();
    // Trimming makes a clipboard that holds only blanks count as empty.
    if (SysUtils::Trim(clipboardText).isEmpty()) {
        platform::ui::showMessage(CopiFile::kClipboardEmpty);
        return;
    }
    mmLog->setPlainText(CopiFile::ClipboardNames(clipboardText).join(QLatin1Char('\n')));
}

void TfrmCopiFile::ExtractClipboardNames(const QString& clipboardText) {
    mmLog->clear();
    if (SysUtils::Trim(clipboardText).isEmpty()) {
        platform::ui::showMessage(CopiFile::kClipboardEmpty);
        return;
    }
    // The folder in edDirTo is read once and serves the whole list; each returned line is added to
    // the log in order.
    for (const QString& line : CopiFile::ExtractClipboardList(reader_, clipboardText, edDirTo->text()))
        mmLog->appendPlainText(line);
}
