#pragma once
// Start-up of the environment values of UComVar: the fixed regional format and the folders.

#include <QString>

namespace UComVar {

// Fills RusFmtSet with the program's fixed regional format.
void ConfigureRussianRegion();

// Installs the regional format and sets MyExePath and MyHelpPath. The program folder is the
// folder named by the environment variable KORDO_HOME when it is set, else the folder of the
// executable; it is kept without a trailing separator. The word processor's profile of the
// program is its subfolder "LibreOffice".
void SetComVar();

// The full name of a file or folder of the program folder: MyExePath + "/" + name.
QString ProgramFile(const QString& name);

// The longest program folder path, in bytes, that every file of the program can be opened under:
// the dictionary database's path (the folder, "/NsiGtk/NsiGtk.sqlite") must stay within the
// 512 bytes SQLite takes, with room to spare.
inline constexpr int MaxProgramFolderBytes = 480;
// Why the program folder's path cannot be used, as a message that names it and ends with
// "Работа программы невозможна!": bytes that are no UTF-8 text in it (its files cannot be found
// under the decoded name), or more than MaxProgramFolderBytes bytes. Empty when it can be used.
QString ProgramFolderUnusableMessage(const QString& folder);

} // namespace UComVar
