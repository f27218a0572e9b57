#pragma once
// New copies of the updater programs wait in the subfolder "KordoUp" of the program folder;
// they are installed into the program folder at start-up and at exit.

#include <QString>

#include <functional>

namespace KordoUpdaterFiles {

// Start-up: copies "KordoUp/PKorNetUp.exe" over "PKorNetUp.exe"; the waiting copy stays.
// Failures are ignored; true when a copy was made.
bool InstallNetUpdaterAtStart(const QString& programFolder);

// Exit: for "PKorNetUp.exe" (window class "TfrmKorNetUp") and "PKordoUp.exe" ("TfrmKordoUp"),
// when the waiting copy exists and no window of its class exists, copies it over the file in
// the program folder and deletes the waiting copy once the copy succeeded. A failed copy leaves
// both files as they were. Returns how many files were installed.
int CopyPKorNetUpToKordoDir(const QString& programFolder,
                            const std::function<bool(const QString& windowClass)>& windowExists);

} // namespace KordoUpdaterFiles
