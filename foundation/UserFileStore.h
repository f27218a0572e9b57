#pragma once
// The user's files of the program folder and the one place that decides when each is written and
// what happens when a write fails.
//
// The files: the settings "Setup.ini", the window places "Forms.ini", the bookmarks "BookMark.bkm",
// the personal folder "MyFolder.slf", the viewing history "History.hst" and the searched codes
// "SearchKod.txt". The main window's run gives the store the writer of each of its files (Open) and
// takes it back at its close; "Forms.ini" is written by the store itself from the values the run
// keeps for it (ptAppFun::KeepFormPlace), at any time.
//
// When a file is written, one rule for all:
// - A change (Changed) is written at once: a list edited, the settings confirmed, a window closed.
// - A change still going on (Settling: a window that moves or changes size changes its place many
//   times a second) is written once no such change came for SettleMs; what it changes is read just
//   before the write.
// - The close (Close) writes every file of the run, changed or not.
// A writer with nothing new to write (its content as last written) writes nothing. Every writer
// replaces its file through a temporary file and a rename, so a process ended at any moment leaves
// each file whole, as last written.
//
// When a write fails, one policy for all:
// - The data stay in memory, and the file is tried again with its next change and at the close.
// - The user is told once per failure, as soon as control is back in the message loop: one message
//   names each file that newly failed with the reason. A file that goes on failing is not named
//   again until it has been written once more. Every failure goes to the error output too.
// - A file that exists but could not be read at start is never written: what it holds is not known.
// - The start names, in one message, the files that will not be written (unread ones, or every
//   file when the program folder takes no files or its disk is full); those count as said.
// - The close answers every file it could not write, for the close's own message.
// Outside a run (before the start, after the close, in tests of single windows) failures go to
// the error output only, and so does everything while the program is closed by a command.

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace UserFileStore {

// In the order the close writes them and its message names them.
enum class TUserFile { Settings, FormPlaces, Bookmarks, MyFolder, History, SearchKod };
inline constexpr TUserFile AllFiles[] = {TUserFile::Settings, TUserFile::FormPlaces, TUserFile::Bookmarks,
                                         TUserFile::MyFolder, TUserFile::History,    TUserFile::SearchKod};

// The file's name in the program folder.
QString FileName(TUserFile file);

// From the last change still going on to the write.
inline constexpr int SettleMs = 300;

// Writes the file at path. False when it could not; errorNumber then receives the system's error
// number (ENOSPC, EFBIG, EROFS, EACCES, ...), or stays 0 when there is none.
using TWriter = std::function<bool(const QString& path, int* errorNumber)>;

// One file of a run: its writer, or unread for a file that exists but could not be read (never
// written; unreadSaid when the start said so as it read it, so that the start's message leaves
// it out).
struct TRunFile {
    TUserFile file;
    TWriter write;
    bool unread = false;
    bool unreadSaid = false;
};

// A file of the program folder that is not (or will not be) written, and why.
struct TNotSavedFile {
    QString fileName;
    int errorNumber = 0; // the system's error number of the failed write (ENOSPC, EFBIG, EROFS, EACCES...)
    bool unread = false; // not written because it could not be read at start
};

// Begins the main window's run with its files (the files not given are not written in it, but
// "Forms.ini", which is always written). Says which files will not be written, if any.
void Open(const std::vector<TRunFile>& files);
// Whether a run is open.
bool IsOpen();
// A change of the file: written now. True when it was written (or had nothing new to write);
// false when it failed or the file is not written in this run.
bool Changed(TUserFile file);
// A change of the file still going on: written once SettleMs passed without another. readNow,
// when given, runs just before that write and whichever write of the file comes first (and at
// the close); a later call with the same who replaces it.
void Settling(TUserFile file, const void* who = nullptr, std::function<void()> readNow = {});
// Writes now every file that waits for its change to settle.
void WriteSettling();
// Ends the run: writes every file of it and answers the files that were not written, in the order
// of AllFiles (an unread one as unread).
QList<TNotSavedFile> Close();
// Ends the run without writing anything (its owner went without a close).
void Abandon();

// The message at exit that names the files of the program folder that were not written, each on a
// line of its own with its cause (see NotSavedFileNote); it ends naming the program folder, and asks
// to check the rights there when rights (or an unknown cause) are among the causes.
QString NotSavedMessage(const QList<TNotSavedFile>& files, const QString& programFolder);
// The message, during the run, that names the files a change could not be written to.
QString ChangesNotSavedMessage(const QList<TNotSavedFile>& files, const QString& programFolder);
// The message at start that names the files that will not be written at exit, in the lines of the
// exit's message.
QString WillNotBeSavedMessage(const QList<TNotSavedFile>& files, const QString& programFolder);
// The line of those messages for one file: "<name> - <cause>", or UnreadFileNote.
QString NotSavedFileNote(const TNotSavedFile& file);
// The line for a file that was not written because it could not be read.
QString UnreadFileNote(const QString& fileName);

// 0 when this process may create and replace files in the folder (the user files are written
// through a temporary file and a rename); otherwise the system's error number (EACCES, EROFS, ...).
int FolderWriteError(const QString& folder);
// The same, and ENOSPC when the folder's disk has less than kMinFreeBytes free: the start's check
// whether the run's files can be saved.
inline constexpr unsigned long long kMinFreeBytes = 256 * 1024;
int FolderSaveError(const QString& folder);

} // namespace UserFileStore
