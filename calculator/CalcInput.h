#pragma once
// The calculator window's input values, one field per control under the control's own name. The
// input check, the drivers, the last-calculation store, saved calculations and printing all work
// on this record, so they run without a window; the window copies its controls into it and back.
//
// An edit box keeps its text, a check box whether it is ticked, the radio group "rgNBPV" its item
// index (-1 when no item is selected). The table Controls names every field once, with its kind:
// it drives the window copy, the store, saved calculations and the line files of calcprobe.

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <variant>

namespace CalcInput {

struct TCalcInput {
    QString edKntName;
    QString edG1a;
    QString edG1b;
    QString edG7b;
    QString edG11;
    QString edG11Kod;
    QString edG15;
    QString edG15Kod;
    QString edG34;
    QString edG34Kod;
    QString edG17;
    QString edG17Kod;
    QString edG23;
    QString edG23Count;
    QString edG13;
    QString edG13Count;
    QString edEuroRate;
    QString edEuroCount;
    QString edMinZp;
    bool cbxFizFace = false;
    bool cbxIzKomercial = false;
    bool cbxIsNotDillerDEU = false;
    QString edG33;
    QString edDei2;
    QString edG36a;
    QString edG36b;
    QString edG36c;
    QString edG36d;
    QString edG37b;
    QString edG37c;
    QString edG45;
    QString edG38;
    QString edKYE20;
    QString edKYE27;
    QString edCarYear;
    QString edKolAvto;
    int rgNBPV = 0;
    QString edNBPV;
    QString edNBAV;
    bool cbxIsCompleteDevice = false;
    bool cbxIsLekarstva12 = false;
    bool cbxIsPackForSale = false;
    bool cbxIsSoftware = false;
    bool cbxIsSmallCar = false;

    bool operator==(const TCalcInput&) const = default;
};

using TTextField = QString TCalcInput::*;
using TCheckField = bool TCalcInput::*;
using TItemField = int TCalcInput::*;

// The kind of a control follows the type of its field.
enum class TKind { Edit, Check, Radio };
using TField = std::variant<TTextField, TCheckField, TItemField>;

struct TControl {
    QLatin1StringView Name;
    TField Field;
    // Kept by the last-calculation store and by saved calculations.
    bool Saved = true;

    TKind Kind() const { return static_cast<TKind>(Field.index()); }
};

inline constexpr int ControlCount = 44;

// Every input control: first the saved ones in the order the store and saved calculations write
// them, then the two that only the preceding procedure's dictionary fills.
extern const std::array<TControl, ControlCount> Controls;

// The row of a field.
const TControl& ControlOf(TField field);
// The name of a field's control.
QLatin1StringView NameOf(TField field);

// A control's value as text: an edit box's text, "1" or "0" for a check box, the radio group's item
// index as a number.
QString TextOf(const TCalcInput& input, const TControl& control);

// The values that "Новый расчёт" puts in (today's date from the installed clock). The preceding
// procedure "edG37b" and "cbxIsLekarstva12" keep theirs.
void ClearAllEdit(TCalcInput& input);

// The values of a window just created, before the last calculation is restored: the design
// values ("000" in edG37b) and then ClearAllEdit.
TCalcInput NewCalcInput();

} // namespace CalcInput
