#pragma once
// The program's private folder for temporary files (pages handed to the word processor,
// generated reports). It is made on first use, under the system's temporary folder, and
// removed with everything in it at exit. Nothing in the program folder is ever removed here.

#include <QString>

namespace KordoTempFiles {

// The folder, made on first use; empty when it cannot be made.
QString Folder();
// A full name inside the folder; empty when the folder cannot be made or the name would
// leave it (folder parts, "..").
QString FilePath(const QString& name);
// Removes the folder and its files. True when there was nothing to remove or it is gone.
bool RemoveAll();

} // namespace KordoTempFiles
