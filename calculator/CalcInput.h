#pragma once
// The calculator window's input values, kept by control name. The input check, the drivers, the
// last-calculation store, saved calculations and printing all work on this record, so they run
// without a window; the window copies its controls into it and back.
//
// Every value is text as the control holds it: an edit box its text, a check box "1" or "0",
// the radio group "rgNBPV" its item index (-1 when no item is selected).

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>

#include <array>

namespace CalcInput {

enum class TKind { Edit, Check, Radio };

struct TControl {
    QLatin1StringView Name;
    TKind Kind;
};

inline constexpr int ControlCount = 44;

// The input controls of the window in tab order.
extern const std::array<TControl, ControlCount> Controls;

// Position of a control in Controls; -1 for a name that is not an input control.
int IndexOf(QAnyStringView name);

class TCalcInput {
public:
    TCalcInput(); // every edit box empty, every check box "0", rgNBPV item 0

    // The value of a control; throws std::out_of_range for a name that is no input control.
    const QString& Text(QAnyStringView name) const;
    void SetText(QAnyStringView name, const QString& value);
    bool Checked(QAnyStringView name) const; // the value is "1"
    void SetChecked(QAnyStringView name, bool checked);
    int ItemIndex() const; // rgNBPV; -1 when its value is no whole number
    void SetItemIndex(int index);

    const QString& At(int index) const { return values[static_cast<size_t>(index)]; }
    void SetAt(int index, const QString& value) { values[static_cast<size_t>(index)] = value; }

    bool operator==(const TCalcInput&) const = default;

private:
    std::array<QString, ControlCount> values;
};

// The values that "Новый расчёт" puts in (today's date from the installed clock). The preceding
// procedure "edG37b" and "cbxIsLekarstva12" keep theirs.
void ClearAllEdit(TCalcInput& input);

// The values of a window just created, before the last calculation is restored: the design
// values ("000" in edG37b) and then ClearAllEdit.
TCalcInput NewCalcInput();

} // namespace CalcInput
