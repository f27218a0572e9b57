#pragma once
// The settings file "Setup.ini" of the program folder: window places, update mode, proxy, the
// goods card's country choices, tree colours and fonts, viewer defaults, the work folder and
// debug mode. Read once at start-up into UGlVar, written when they change and at exit. Every section and key
// the program does not know stays in the file as it was.

#include <QString>

#include <algorithm>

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

// A number of the settings and the range the code using it can take.
struct IntRange {
    int min;
    int max;
    constexpr int clamp(int value) const { return std::clamp(value, min, max); }
};

// The font sizes (in points) the settings may give the tree and the viewer: a letter smaller
// cannot be read, a larger one no longer fits a tree line or a viewer window on a screen.
inline constexpr int MinFontSize = 6;
inline constexpr int MaxFontSize = 72;
inline constexpr IntRange FontSizeRange{MinFontSize, MaxFontSize};
// size brought into MinFontSize..MaxFontSize.
inline int FontSizeInRange(int size) {
    return FontSizeRange.clamp(size);
}

// The other numbers the settings may give, each held to what the code using it can take: the
// tree's rows scrolled per wheel notch and per page step (as the settings dialog offers them),
// window sizes and places (any sum or difference of two stays a number), colours (red, green and
// blue), the proxy's port and the goods card's choices in its country lists.
inline constexpr IntRange MouseWheelStepRange{1, 1000};
inline constexpr IntRange PageScrollCountRange{5, 1000};
inline constexpr IntRange WindowSizeRange{0, 100000};
inline constexpr IntRange WindowPlaceRange{-100000, 100000};
inline constexpr IntRange ColorRange{0, 0xFFFFFF};
inline constexpr IntRange PortRange{0, 65535};
inline constexpr IntRange ListIndexRange{-1, 100000};

// Reads every setting into UGlVar (AppRec, TreeRec, RecUser, DebugMode and the viewer
// defaults) and the main window's place into mainForm. A missing file or key, or a value that
// is not a number where one is expected, gives the default; every number is brought into its
// range (font sizes into MinFontSize..MaxFontSize, the others above). A file that exists but cannot be read
// (too large, no rights) gives every default: the answer is then the system's error number of that failure
// (EFBIG for a file too large), 0 otherwise.
int LoadVarsFromIniFiles(TMainFormPlace& mainForm);
int LoadVarsFromIniFile(const QString& fileName, TMainFormPlace& mainForm);
// The message of a settings file that was not read.
QString SettingsNotReadMessage(const QString& fileName, int errorNumber);

// Writes the settings back. "DebugMode", "NodeToolLeft" and "NodeToolTop" are never written.
// False when the file cannot be written; errorNumber then receives the system's error number.
bool SaveVarsToIniFiles(const TMainFormPlace& mainForm, int* errorNumber = nullptr);
// The values SaveVarsToIniFile writes, as the text of a settings file that holds nothing else:
// equal texts write the same values.
QString SettingsText(const TMainFormPlace& mainForm);
bool SaveVarsToIniFile(const QString& fileName, const TMainFormPlace& mainForm, int* errorNumber = nullptr);

} // namespace UIniFile
