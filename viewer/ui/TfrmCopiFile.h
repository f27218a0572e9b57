#pragma once
// "Копирование файлов": copies entries of the data archive into a folder, one by name or a
// list of names taken from the clipboard.

#include "platform/zip/ZipArchive.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QAction;

class TfrmCopiFile : public QDialog {
    Q_OBJECT
public:
    TfrmCopiFile(const platform::zip::ZipReader& reader, QWidget* owner);

    void btnCopyClick();
    void btnStreamCopyClick();
    // "Посмотреть какие файлы в буфере" and "Извлечь файлы из буфера", over a clipboard text.
    void ShowClipboardNames(const QString& clipboardText);
    void ExtractClipboardNames(const QString& clipboardText);

    QLineEdit* edFileFrom = nullptr;
    QLineEdit* edDirTo = nullptr;
    QPlainTextEdit* mmLog = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnStreamCopy = nullptr;
    QPushButton* btnCancel = nullptr;
    QToolButton* btnClipboard = nullptr;
    QAction* miShowClipboard = nullptr;
    QAction* miExtractClipboard = nullptr;

private:
    const platform::zip::ZipReader& reader_;
};
