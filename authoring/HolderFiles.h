#pragma once
// The files of the tree tools: the holder list "Kordo.slf" of the program folder, saved with or
// without a time-stamped backup and read back, and the list files "KORDO_New.SLF" and "KORDO.SLF"
// of the current folder.
//
// Files are read as every list is: a byte-order mark decides, and without one valid UTF-8 is UTF-8
// and anything else Windows-1251. They are written whole through a temporary file and a rename,
// as UTF-8 with a byte-order mark. A failure leaves the file that was there as it was.

#include "foundation/TStringList.h"

#include <QString>
#include <QTime>

namespace HolderFiles {

inline const QString KordoSlf = QStringLiteral("Kordo.slf");
inline const QString KordoNewSlf = QStringLiteral("Kordo_New.slf");
inline const QString DebugListOut = QStringLiteral("KORDO_New.SLF");
inline const QString DebugListIn = QStringLiteral("KORDO.SLF");

// Largest list file that is read; a larger one counts as unreadable.
inline constexpr qint64 MaxListFileBytes = 512LL * 1024 * 1024;

enum class ReadResult { Read, Missing, Unreadable };

// Reads a list file into Sl; Sl is replaced only when the answer is Read.
ReadResult LoadList(const QString& path, TStringList& Sl);

// Writes the list; false with the reason in *error (which names the path) when the file was not
// replaced.
bool SaveList(const QString& path, const TStringList& Sl, QString* error);

// Saves the list to path, keeping the old file as backupPath: the new list is written first, the
// old file is then copied to backupPath (an existing backup of that name is kept as it is), and
// only then does the new list take the place of the old file. False with the reason in *error
// when the file was not replaced.
bool SaveListWithBackup(const QString& path, const QString& backupPath, const TStringList& Sl,
                        QString* error);

// The message of a list that was not read: "Файл " + path + " не найден!" for a missing file, and
// a message naming the path for one that could not be read.
QString ReadFailureMessage(ReadResult result, const QString& path);

} // namespace HolderFiles
