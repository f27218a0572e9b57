#pragma once
// The word processor: opening a document and filling template placeholders. The word processor
// here is LibreOffice; a document is filled in its file before LibreOffice shows it.

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace ptOleFun {

// A failure of the word processor while filling a document (damaged template, unwritable file).
class EOleError : public std::runtime_error {
public:
    explicit EOleError(const QString& msg) : std::runtime_error(msg.toStdString()) {}
};

// Shows "Указанный файл не найден!" when the file does not exist; otherwise opens a new document
// based on the file in the word processor. A missing or failing word processor is reported to
// the user. True when the word processor was started.
bool OpenDocInWord(const QString& FileName);

// A document made from a template and filled one placeholder at a time, as the find-and-type
// calls of the print-outs do. The template itself stays untouched.
class TWordDocument {
public:
    // Throws EOleError when the template cannot be read.
    explicit TWordDocument(const QString& templatePath);
    // The filled document so far.
    QString fileName() const { return workFile; }
    // Writes the filled document to path (replacing it); throws EOleError on failure.
    void SaveAs(const QString& path) const;

private:
    friend bool Word_FindAndReplaceOnce(TWordDocument&, const QString&, const QString&);
    std::unique_ptr<QTemporaryDir> workDir;
    QString workFile;
};

// Finds the first occurrence of srchText that is still in the document and types RepText over
// it; nothing happens when the text is not found (false). A second call with the same text
// fills its next occurrence. srchText is a template placeholder: "#" and a name. Failures of
// the word processor (a damaged document, a text that is no placeholder) raise EOleError.
bool Word_FindAndReplaceOnce(TWordDocument& varWord, const QString& srchText, const QString& RepText);

} // namespace ptOleFun
