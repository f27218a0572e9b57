#pragma once
// The main window's user files for one run: the settings "Setup.ini", the bookmarks, the personal
// folder, the viewing history and the searched codes. It reads them as the start goes, remembering
// a file that exists but could not be read; gives UserFileStore (foundation/UserFileStore.h), which
// decides when each is written and what a failed write does, the writer of each once the start is
// done; and says at the close what could not be written.
//
// Two rules of the lists are kept here: a list file that held bytes that are not text is left as
// it is while its list is as read (so that those bytes stay as they were), and once such a list
// has been written the user is told, once per file, that those bytes are now replacement signs.

#include "foundation/TStringList.h"
#include "foundation/UserFileStore.h"
#include "shell/UIniFile.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>

class KordoTree;

class ShellUserFiles {
public:
    using TUserFile = UserFileStore::TUserFile;

    // The lists the files hold: the tree's searched codes and holder list (whose personal folder
    // lines "MyFolder.slf" keeps), the bookmarks and the viewing history. mainFormPlace gives the
    // main window's place as it is when the settings are written.
    ShellUserFiles(KordoTree& tree, TStringList& bookmarks, TStringList& history,
                   std::function<UIniFile::TMainFormPlace()> mainFormPlace);
    // A run that was not closed ends without writing anything.
    ~ShellUserFiles();
    ShellUserFiles(const ShellUserFiles&) = delete;
    ShellUserFiles& operator=(const ShellUserFiles&) = delete;

    // Reads the settings into UGlVar and place. A file that cannot be read is said to be ignored
    // (its own message) and stays as it is.
    void LoadSettings(UIniFile::TMainFormPlace& place);
    // Reads the bookmarks, the viewing history or the searched codes, when the file exists.
    void LoadList(TUserFile file);
    // Appends the lines of the personal folder's file to the holder list.
    void LoadMyFolder();
    // The start is done: the store takes the files, the personal folder only when the data named
    // its row (myFolderRow), and says which will not be written.
    void Open(bool myFolderRow);
    // The close: every file is written, the settings whatever they hold. What was not is said in
    // a box; when the program is closed by a command no box waits for an answer: it goes to the
    // error output and to the note that the next start of the folder shows.
    void Close();

private:
    TStringList* listOf(TUserFile file) const;
    bool write(TUserFile file, const QString& path, int* errorNumber);
    bool writeSettings(const QString& path, int* errorNumber);
    // Whether the list of a file that held bytes that are not text is as it was read.
    bool listAsRead(TUserFile file, const QString& path) const;
    // After a list's file was written: it no longer holds what was read.
    void listWritten(TUserFile file);

    KordoTree& tree_;
    TStringList& bookmarks_;
    TStringList& history_;
    std::function<UIniFile::TMainFormPlace()> mainFormPlace_;
    QList<TUserFile> unread_;               // exist but could not be read: never written back
    std::map<TUserFile, QString> readText_; // lists read with bytes that are not text
    QList<TUserFile> replacedSaid_;         // files whose replaced bytes were told of
    QString settingsWritten_;               // the settings as last written (UIniFile::SettingsText)
    bool opened_ = false;
};
