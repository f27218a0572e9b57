#pragma once
// The word processor on this system: LibreOffice, started as the program "soffice".
// Opening a document starts LibreOffice for the user and returns at once; converting runs a
// headless LibreOffice with a private, temporary user profile, so it never touches the user's
// settings and does not join a LibreOffice the user already has open.

#include <QString>
#include <functional>
#include <optional>

namespace platform::office {

// The soffice program: the one on PATH, else the usual install places; empty when LibreOffice
// is not installed.
QString findSoffice();

// Replaces the search by a fixed program (tests); std::nullopt restores the search.
void setSofficeProgram(const std::optional<QString>& program);

// The text shown when LibreOffice is needed but not installed.
QString libreOfficeMissingText();

// The text shown when only a LibreOffice without windows (for conversion) is installed.
QString libreOfficeWithoutWindowsText();

// Whether LibreOffice is installed with its windows, so that it can show a document to the user;
// false with *error (one of the two texts above) otherwise.
bool canShowDocuments(QString* error);

// Starts LibreOffice with a new, untitled document made from the file (the file itself stays
// untouched); false with *error when the file or LibreOffice is missing, when LibreOffice has no
// windows (nothing is started then) or when it cannot start.
bool openAsNewDocument(const QString& path, QString* error);

// Starts LibreOffice with the file itself open for editing.
bool openDocument(const QString& path, QString* error);

// Asked now and then while a conversion runs; false stops the converter.
using KeepWaiting = std::function<bool()>;

// Converts the file with a headless LibreOffice to the format ("pdf", "docx", or a filter such as
// "pdf:writer_pdf_Export") into outDir (created when missing), waiting at most timeoutMs.
// Returns the path of the converted file, or an empty string with *error. With keepWaiting the
// program's events go on while the converter runs (keepWaiting is asked every few hundredths of a
// second), and the converter is stopped, with every helper it started, once it returns false.
QString convertTo(const QString& path, const QString& format, const QString& outDir, int timeoutMs,
                  QString* error, const KeepWaiting& keepWaiting = {});

// The text of a conversion stopped through keepWaiting.
QString conversionStoppedText();

} // namespace platform::office
