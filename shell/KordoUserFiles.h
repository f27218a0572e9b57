#pragma once
// The user's files in the program folder: viewing history "History.hst", bookmarks
// "BookMark.bkm", searched codes "SearchKod.txt" and the personal folder "MyFolder.slf". Each is
// written as it changes and again at exit.
//
// Files that may hold node texts are written as UTF-8 with a byte-order mark; reading looks for
// a byte-order mark first, so files written by older versions in Windows-1251 still read.

#include "foundation/TStringList.h"

#include <QString>

namespace KordoUserFiles {

inline const QString HistoryFileName = QStringLiteral("History.hst");
inline const QString BookMarkFileName = QStringLiteral("BookMark.bkm");
inline const QString SearchKodFileName = QStringLiteral("SearchKod.txt");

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

// A file of the program folder that is not (or will not be) written at exit, and why.
struct NotSavedFile {
    QString fileName;
    int errorNumber = 0; // the system's error number of the failed write (ENOSPC, EFBIG, EROFS, EACCES...)
    bool unread = false; // not written because it could not be read at start
};

// The message at exit that names the files of the program folder that were not written, each
// on a line of its own with its cause (see NotSavedFileNote); it ends naming the program folder,
// and asks to check the rights there when rights (or an unknown cause) are among the causes.
QString NotSavedMessage(const QList<NotSavedFile>& files, const QString& programFolder);
// The message, during the run, that names the files a change could not be written to.
QString ChangesNotSavedMessage(const QList<NotSavedFile>& files, const QString& programFolder);
// The message at start that names the files that will not be written at exit, in the lines of
// the exit's message.
QString WillNotBeSavedMessage(const QList<NotSavedFile>& files, const QString& programFolder);
// 0 when this process may create and replace files in the folder (the user files are written
// through a temporary file and a rename); otherwise the system's error number (EACCES, EROFS, ...).
int FolderWriteError(const QString& folder);
// The same, and ENOSPC when the folder's disk has less than kMinFreeBytes free: the start's
// check whether the session's files can be saved.
inline constexpr unsigned long long kMinFreeBytes = 256 * 1024;
int FolderSaveError(const QString& folder);
// The line of that message for one file: "<name> - <cause>", or UnreadFileNote.
QString NotSavedFileNote(const NotSavedFile& file);
// The line of that message for a file that was not written because it could not be read.
QString UnreadFileNote(const QString& fileName);

} // namespace KordoUserFiles
