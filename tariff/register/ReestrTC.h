#pragma once
// What the register window keeps between runs: its histories of earlier inputs, one list per
// input field, newest first, each in a file of the program folder (read with byte-order-mark
// detection, Windows-1251 without one; written whole, UTF-8 with a byte-order mark, through a
// temporary file), and the viewer's default font size in "Forms.ini".

#include "foundation/TStringList.h"

#include <QString>

namespace ReestrTC {

// One history: the list's name (as the pick list knows it), its file and how many entries
// a list that grew beyond MaxHistoryEntries is cut to.
struct THistorySpec {
    const char* listName;
    const char* fileName;
    int keptWhenCut;
};

inline constexpr int MaxHistoryEntries = 100;
inline constexpr THistorySpec HistoryG33{"slG33", "edG33.txt", 100};
inline constexpr THistorySpec HistoryG31Name{"slG31Name", "edG31Name.txt", 100};
// The dispatch countries keep only the 10 newest once their list outgrows 100, unlike the others.
inline constexpr THistorySpec HistoryG15a{"slG15a", "edG15a.txt", 10};
inline constexpr THistorySpec HistoryG34{"slG34", "edG34.txt", 100};

class THistory {
public:
    explicit THistory(const THistorySpec& spec) : spec_(spec) {}

    const THistorySpec& spec() const { return spec_; }
    // The file in the program folder.
    QString filePath() const;

    // Reads the file when it exists. A file that exists but cannot be read is reported and
    // marks the list so that Save leaves the file alone.
    void Load();
    // Writes the list whole; a failure is reported. Nothing is written after a failed Load.
    bool Save() const;

    // Puts text at the top when the list does not hold it yet; a list of more than
    // MaxHistoryEntries entries is then cut to its fixed length.
    void Add(const QString& text);

    TStringList sl;

private:
    THistorySpec spec_;
    bool unreadable_ = false;
};

// The viewer's default font size: "DefFontSize" of the window's section in "Forms.ini", 10 when
// missing or no number, brought into MinFontSize..MaxFontSize.
inline constexpr int DefaultFontSize = 10;
inline constexpr int MinFontSize = 8;
inline constexpr int MaxFontSize = 16;
int ReadDefFontSize(const QString& formName);
bool WriteDefFontSize(const QString& formName, int size);

} // namespace ReestrTC
