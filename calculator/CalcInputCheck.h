#pragma once
// The calculator's input check before every calculation: it tidies the fields (blanks removed),
// fills some empty ones with defaults, refuses inputs a calculation cannot use and warns about
// values that look like typing mistakes. Messages go through platform/ui.

#include "calculator/CalcInput.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <functional>
#include <span>

namespace Rate27 {
struct TRate2727Rec;
}

namespace CalcInputCheck {

// What a dictionary says of a code: known, unknown, or the reason it could not be read.
struct TDictionaryAnswer {
    bool Known = false;
    QString Error; // not empty: the dictionary could not be read
};

// The rate, vehicle and dictionary questions the check asks; tests put their own answers in. A
// question left empty is not asked.
struct TCheckServices {
    // A duty row of the code on the date has a specific part or an engine-volume band.
    std::function<bool(const QString& code, TDateTime date)> IsNeedCountYE20;
    // An excise row of the code on the date has a specific part.
    std::function<bool(const QString& code, TDateTime date)> IsNeedCountYE27;
    std::function<bool(const QString& code)> IsAutoKode;
    std::function<bool(const QString& code, TDateTime date)> IsMinMaxKub20;
    std::function<bool(const QString& code, TDateTime date)> IsMinMaxKub27;
    // True when the engine volume lies in the code's band; the band comes back in min and max.
    std::function<bool(const QString& code, double volume, TDateTime date, double& min, double& max)>
        CheckValidVDvigatela20;
    std::function<bool(const QString& code, double volume, TDateTime date, double& min, double& max)>
        CheckValidVDvigatela27;
    // The regime (letters and digits) in the dictionary of regimes; a preference letter in part 1
    // to 4 of the dictionary of preferences.
    std::function<TDictionaryAnswer(const QString& g1a, const QString& g1b)> FindRegime;
    std::function<TDictionaryAnswer(int part, const QString& letter)> FindPreference;
    // The first calculation date the rate tables hold rates for (CalcDateRange::FirstDate).
    std::function<TDateTime()> FirstCalcDate;
};

// The services of the program: the rate tables, the vehicle rules and the dictionary database the
// program opened (a database that is not open cannot be read).
TCheckServices DefaultServices();

struct TCheckResult {
    bool Ok = false;
    QString Focus; // the control that gets the focus after a refusal; empty: it stays where it is
};

// Runs the check on the record, writing the tidied texts and defaults back into it. On the first
// refusal it shows its message and stops.
TCheckResult CheckValidInputBeforeCalc(CalcInput::TCalcInput& input,
                                       const TCheckServices& services = DefaultServices());

// An excise row of the code valid on the date has a specific rate (a start date that is no date
// counts as today, an empty end date as open).
bool CheckIsNeedCountYE27(const QString& code, TDateTime date, std::span<const Rate27::TRate2727Rec> rows);

} // namespace CalcInputCheck
