#pragma once
// Reading and writing the user's lists in the program folder: viewing history "History.hst",
// bookmarks "BookMark.bkm", searched codes "SearchKod.txt" and the personal folder "MyFolder.slf".
// When they are written, and what a failure does, is UserFileStore's (foundation/UserFileStore.h).
//
// Files that may hold node texts are written as UTF-8 with a byte-order mark; reading looks for
// a byte-order mark first, so files written by older versions in Windows-1251 still read.

#include "foundation/TStringList.h"

#include <QString>

namespace KordoUserFiles {

// How reading a user file went. A file that exists but could not be read is never written
// back: what it holds is not known.
enum class ReadResult { Missing, Read, Unreadable };

// Largest user file that is read; a larger one counts as unreadable.
inline constexpr qint64 kMaxUserFileBytes = 64 * 1024 * 1024;

// Loads a user list when the file exists: a byte-order mark decides the encoding, else
// Windows-1251. The list is left unchanged unless the answer is Read.
ReadResult LoadUserList(const QString& path, TStringList& sl);
// Writes a user list as UTF-8 with a byte-order mark, replacing the file; an empty list makes
// an empty file.
// errorNumber, in each of the writers below, receives the system's error number of a failure.
bool SaveUserList(const QString& path, const TStringList& sl, int* errorNumber = nullptr);
// Searched goods codes hold digits only: Windows-1251 as before.
bool SaveSearchKodList(const QString& path, const TStringList& sl, int* errorNumber = nullptr);

// Appends the lines of "MyFolder.slf" (UTF-8 unless a byte-order mark says otherwise) to the
// holder list; nothing is appended unless the answer is Read.
ReadResult LoadMyFoldersIntoHolder(const QString& path, TStringList& slHolder);
// Writes, in order, every holder line after myFolderNo whose kind is one of the personal
// folder's (91 to 99), as UTF-8 with a byte-order mark (no line: an empty file). Nothing is
// written, and the answer is false, when myFolderNo is not a line of the holder list.
bool SaveMyFoldersToFile(const QString& path, const TStringList& slHolder, int myFolderNo,
                         int* errorNumber = nullptr);

} // namespace KordoUserFiles
