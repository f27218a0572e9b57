#pragma once
// The calculator's inputs kept between runs: the last-calculation store "CalcPay.ini" in the
// program folder (written when the window closes, read when it is made), and saved calculations,
// ZIP files in the folder "CalcData" holding one entry with one line per input control,
// "<name>value</name>". Both keep inputs only, never results. Messages go through platform/ui.

#include "calculator/CalcInput.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace CalcSaved {

// The number of controls both formats hold: the rows of CalcInput::Controls marked Saved, written
// in the table's order (all inputs but the preceding procedure "edG37b" and "cbxIsLekarstva12").
inline constexpr int SavedCount = 42;

// ---- "CalcPay.ini", section "CalcPay"

// Path of the store in the program folder.
QString IniPath();
// Writes every key from the record; false when the file cannot be written.
bool StoreLastCalcData(const CalcInput::TCalcInput& input, const QString& iniPath = IniPath());
// Reads every key into the record; a missing key, or file, gives that key's default.
void RestoreLastCalcData(CalcInput::TCalcInput& input, const QString& iniPath = IniPath());

// ---- Saved calculations

// The folder of saved calculations in the program folder.
QString CalcDataDir();
// The file name (without ".zip") for a contract name: trimmed, without the characters that may
// not stand in a file name; empty when nothing is left.
QString CalcFileName(const QString& contractName);

// The entry's text: a UTF-8 byte-order mark, then one line per saved control ended by CR LF, with
// "&", "<" and ">" of a value escaped.
QByteArray SavedEntry(const CalcInput::TCalcInput& input);

// The values an entry sets, in line order (a control named twice appears twice; the last wins).
using TSavedValues = std::vector<std::pair<int, QString>>; // control index in CalcInput::Controls
// The text of an entry or line file: a byte-order mark decides (UTF-8, UTF-16 LE or BE); without
// one, bytes that are valid UTF-8 are UTF-8 and any others Windows-1251, the older files' code
// page. UTF-16 is read as the program's lists are: a surrogate without its partner, or a last
// byte without its pair, becomes U+FFFD, so that what is read saves and reads back the same.
// ownFormat: the UTF-8 mark that SavedEntry writes, whose values are escaped.
QString DecodeSavedText(const QByteArray& data, bool* ownFormat = nullptr);
// Whether data can be read as text at all: a byte-order mark, or no zero byte. Text in UTF-16
// without its mark has one in every other byte and reads as no text of the others.
bool IsSavedText(const QByteArray& data);
// Reads an entry or a line file (DecodeSavedText). Every line is looked at once, so the time grows
// with the size of the file only.
TSavedValues ParseSavedEntry(const QByteArray& data);
void ApplySavedValues(CalcInput::TCalcInput& input, const TSavedValues& values);

// The largest entry a saved calculation may hold.
inline constexpr qint64 MaxEntrySize = 1024 * 1024;

// Saves the calculation into dir/<name>.zip, replacing a file of that name without asking; dir is
// made when missing. An entry larger than MaxEntrySize (it would not open again) and a file of
// that name that is read-only are refused before anything is written. Shows the empty-name, the
// refusal or the failure message; true when saved.
bool SaveCalc(const CalcInput::TCalcInput& input, const QString& dir = CalcDataDir());

// Reads the first entry of the archive. Shows "Произошла ошибка при попытке открытия расчета!" with
// its cause on a second line (no file, a damaged archive, no entry, an entry over MaxEntrySize, an
// encrypted entry, an entry that is no text by IsSavedText) and gives nothing.
std::optional<TSavedValues> ReadCalc(const QString& zipPath);

// ReadCalc, then the values applied at once over the values of a new calculation
// (CalcInput::ClearAllEdit): a control the file does not name gets its new-calculation value; the
// preceding procedure "edG37b" and "cbxIsLekarstva12", which files never hold, keep theirs. False
// (and the record untouched) on failure.
bool OpenCalc(const QString& zipPath, CalcInput::TCalcInput& input);

} // namespace CalcSaved
