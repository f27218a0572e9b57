#pragma once
// The user's files in the program folder: viewing history "History.hst", bookmarks
// "BookMark.bkm", searched codes "SearchKod.txt" and the personal folder "MyFolder.slf".
//
// Files that may hold node texts are written as UTF-8 with a byte-order mark; reading looks for
// a byte-order mark first, so files written by older versions in Windows-1251 still read.

#include "foundation/TStringList.h"

#include <QString>

namespace KordoUserFiles {

inline const QString HistoryFileName = QStringLiteral("History.hst");
inline const QString BookMarkFileName = QStringLiteral("BookMark.bkm");
inline const QString SearchKodFileName = QStringLiteral("SearchKod.txt");

// Loads a user list when the file exists: a byte-order mark decides the encoding, else
// Windows-1251. False (list left unchanged) when the file is missing or cannot be read.
bool LoadUserList(const QString& path, TStringList& sl);
// Writes a user list as UTF-8 with a byte-order mark, replacing the file; also an empty list.
bool SaveUserList(const QString& path, const TStringList& sl);
// Searched goods codes hold digits only: Windows-1251 as before.
bool SaveSearchKodList(const QString& path, const TStringList& sl);

// Appends the lines of "MyFolder.slf" (UTF-8 unless a byte-order mark says otherwise) to the
// holder list. True when the file is missing or was read; false when reading failed.
bool LoadMyFoldersIntoHolder(const QString& path, TStringList& slHolder);
// Writes, in order, every holder line after myFolderNo whose kind is one of the personal
// folder's (91 to 99), as UTF-8 with a byte-order mark. Nothing is written, and the answer is
// false, when myFolderNo is not a line of the holder list.
bool SaveMyFoldersToFile(const QString& path, const TStringList& slHolder, int myFolderNo);

} // namespace KordoUserFiles
