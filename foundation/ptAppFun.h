#pragma once
// Application routines shared by the windows of the program.

#include <QChar>
#include <QMargins>
#include <QRect>
#include <QString>

class TStringList;

namespace ptAppFun {

// --- Lists ---
// Deletes lines from the end until the list holds n lines (none for n <= 0).
void DeleteStringListItemsMoreThen(TStringList& list, int n);

// --- Key-press filters ---
// Keep backspace, "%", "'", "." and the digits; any other key becomes QChar(0).
// The key is changed in place and returned.
QChar InputOnlyDigits(QChar& key);
// The same set plus the decimal comma ",".
QChar InputDigitsAndZpt(QChar& key);

// --- Program environment: window places, settings integers, wait cursor, process launch ---

// A window's place as kept in "Forms.ini" and "Setup.ini": Left and Top of its inside (without
// the border the desktop draws), Height and Width of the inside.
struct TFormPlace {
    int Left = 0;
    int Top = 0;
    int Height = 0;
    int Width = 0;
};

// Brings a place back onto a screen of the given size: a Top below 0 or not less than the
// screen height minus 25 becomes 0, likewise Left against the screen width; Height and Width
// are at least 100.
void CorrectFormPlacement(int& Top, int& Left, int& Height, int& Width, int screenWidth, int screenHeight);
// The same for Top and Left only.
void CorrectFormPlacementOnly(int& Top, int& Left, int screenWidth, int screenHeight);

// Fits a window into a screen's available area: Left and Top place the window's frame, Width and
// Height its inside, frame the border that the desktop draws around it. A window that fits is
// left where it is; one that reaches past an edge moves back in; one larger than the area
// shrinks to it. Nothing changes for an empty area.
void FitFormPlaceIntoArea(TFormPlace& place, const QRect& area, const QMargins& frame = {});
// The same for a place kept as the window keeps it in the settings files: Left and Top of its
// inside, so that the place does not depend on the border, which the desktop draws only after the
// window is shown. The frame around the fitted inside lies wholly within the area.
void FitFormInsideIntoArea(TFormPlace& place, const QRect& area, const QMargins& frame = {});

// One integer key of a settings file; a missing key, file or a value that is no whole number
// reads as Default.
int ReadIntFromIniFile(const QString& Section, const QString& Key, const QString& FileName, int Default);
// Writes one integer key, keeping the rest of the file. False when the file cannot be written.
bool WriteIntToIniFile(const QString& Section, const QString& Key, const QString& FileName, int Value);

// "Forms.ini" of the program folder. Its values written during the run are kept in memory until
// the file has taken them (foundation/UserFileStore.h says when it is written and what a failure
// does): what is read of it is the file with those values over it. Other files are read and written
// as they are.
QString FormsIniFileName();
// Reads the place of the window named formName from "Forms.ini" (or from fileName); the values
// passed in are the defaults of missing keys. onlyPosition reads Left and Top only.
void ReadFormPlace(const QString& formName, TFormPlace& place, bool onlyPosition = false);
void ReadFormPlace(const QString& fileName, const QString& formName, TFormPlace& place,
                   bool onlyPosition = false);
// True when the file keeps a place (Left and Top) for the window named formName.
bool FormPlaceKept(const QString& fileName, const QString& formName);
// Writes Left, Top, Height and Width, in that order, keeping every other section and key: to
// "Forms.ini" at once, as a change of the file.
bool WriteFormPlace(const QString& formName, const TFormPlace& place);
bool WriteFormPlace(const QString& fileName, const QString& formName, const TFormPlace& place);
// Keeps the place for "Forms.ini" without writing it: it goes to the file with the file's next write.
void KeepFormPlace(const QString& formName, const TFormPlace& place);
// The writer of "Forms.ini": puts the values kept for it into the file at path, keeping everything
// else there, and forgets them once written; a file that already holds them is left as it is. With
// nothing kept, true when the file's folder takes files (a folder that takes none loses every place
// of the run). False, with the system's error number, when the file cannot be read or written; the
// values stay kept for the next write.
bool WriteKeptFormsIniValues(const QString& path, int* errorNumber);

// The hourglass for the whole screen, and back to the default cursor.
void CursWait();
void CursDef();

// Starts another program detached, with the program folder as its current folder; true when
// it started. The command line is split into words at blanks; double quotes group words.
bool SimpleCreateProcess(const QString& CommandLine);
// Starts ProgName with Param split into arguments; parameters that are blank after trimming
// start the program without any.
bool MyCreateProcess(const QString& ProgName, const QString& Param);

} // namespace ptAppFun
