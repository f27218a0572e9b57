#pragma once
// The settings file "Setup.ini" of the program folder: window places, update mode, proxy, the
// goods card's country choices, tree colours and fonts, viewer defaults, the work folder and
// debug mode. Read once at start-up into UGlVar, written once at exit. Every section and key
// the program does not know stays in the file as it was.

#include <QString>

namespace UIniFile {

// The main window's place: read with the window's current values as defaults, written as the
// window actually has it.
struct TMainFormPlace {
    int Width = 0;
    int Height = 0;
    int Top = 0;
    int Left = 0;
};

// "Setup.ini" of the program folder.
QString SetupIniFileName();

// Reads every setting into UGlVar (AppRec, TreeRec, RecUser, DebugMode and the viewer
// defaults) and the main window's place into mainForm. A missing file or key, or a value that
// is not a number where one is expected, gives the default.
void LoadVarsFromIniFiles(TMainFormPlace& mainForm);
void LoadVarsFromIniFile(const QString& fileName, TMainFormPlace& mainForm);

// Writes the settings back. "DebugMode", "NodeToolLeft" and "NodeToolTop" are never written.
// False when the file cannot be written.
bool SaveVarsToIniFiles(const TMainFormPlace& mainForm);
bool SaveVarsToIniFile(const QString& fileName, const TMainFormPlace& mainForm);

} // namespace UIniFile
