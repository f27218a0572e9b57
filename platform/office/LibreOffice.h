#pragma once
// The word processor on this system: LibreOffice, started as the program "soffice".
// Opening a document starts LibreOffice for the user, in a profile of the program's own, and
// returns at once; converting runs a headless LibreOffice with a private, temporary user profile.
// Neither touches the user's own LibreOffice settings or joins a LibreOffice the user has open.

#include <QString>
#include <QtGlobal>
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

// Starts LibreOffice with the file itself open for editing, under its own name, in the program's
// own LibreOffice profile (see prepareProfile); false with *error when the file or LibreOffice is
// missing, when LibreOffice has no windows (nothing is started then) or when it cannot start.
bool openDocument(const QString& path, QString* error);

// The folder of the program's own LibreOffice profile: the program's data folder of the user
// ("libreoffice" in it), never the user's own LibreOffice profile.
QString profileFolder();
// Replaces that folder (tests); std::nullopt restores it.
void setProfileFolder(const std::optional<QString>& folder);

// The settings the program's profile holds whatever LibreOffice kept there: the interface and the
// documents in Russian whatever the locale, no tip of the day, no first-start and news bars.
// productVersion ("7.4") marks this version's news as seen; now is the time in seconds since
// 1970 that the periodic bars count from.
struct ProfileSettings {
    QString productVersion;
    qint64 now = 0;
};
// The settings file "registrymodifications.xcu" of a profile with those settings put into text (the
// file as LibreOffice left it, empty when there is none); the other settings stay as they were.
QString profileSettingsText(const QString& text, const ProfileSettings& settings);
// Writes them into the profile in folder (made when missing); false with *error when it cannot.
bool prepareProfile(const QString& folder, const ProfileSettings& settings, QString* error);
// The version of the LibreOffice of program ("7.4"), read from its installed settings; empty when
// they cannot be read.
QString productVersionOf(const QString& program);

// Asked now and then while a conversion runs; false stops the converter.
using KeepWaiting = std::function<bool()>;

// The longest a conversion may take however it goes on: far more than LibreOffice's first start
// on a slow, busy machine.
inline constexpr int MaxConversionMs = 15 * 60 * 1000;

// Converts the file with a headless LibreOffice to the format ("pdf", "docx", or a filter such as
// "pdf:writer_pdf_Export") into outDir (created when missing), waiting as long as LibreOffice works:
// it gives up when LibreOffice and the helpers it started have used no processor time and read or
// written nothing for idleMs, or after MaxConversionMs.
// Returns the path of the converted file, or an empty string with *error. With keepWaiting the
// program's events go on while the converter runs (keepWaiting is asked every few hundredths of a
// second), and the converter is stopped, with every helper it started, once it returns false.
QString convertTo(const QString& path, const QString& format, const QString& outDir, int idleMs,
                  QString* error, const KeepWaiting& keepWaiting = {});

// The text of a conversion stopped through keepWaiting.
QString conversionStoppedText();

} // namespace platform::office
