#pragma once
// Start-up of the environment values of UComVar: the fixed regional format and the folders.

#include <QString>

namespace UComVar {

// Fills RusFmtSet with the program's fixed regional format.
void ConfigureRussianRegion();

// Installs the regional format and sets MyExePath and MyHelpPath. The program folder is the
// folder named by the environment variable KORDO_HOME when it is set, else the folder of the
// executable; it is kept without a trailing separator.
void SetComVar();

// The full name of a file or folder of the program folder: MyExePath + "/" + name.
QString ProgramFile(const QString& name);

} // namespace UComVar
