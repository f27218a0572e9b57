#pragma once
// The context in which every rate, legal act and report of one request is evaluated: the
// calculation date, the goods card's code, the code that stands for it in an earlier edition and
// the act-information list. The routines read it from its globals (CustVars::DateOfCalc,
// CurrGoodKodTNVED, CurrSubstKodTNVED, ArrTnvedCodeInfoRec); the program writes them here only.
//
// The context that stays is set by start-up (the date), the goods card (its date, code, earlier
// code and act list) and the calculator window's calculation. A report or a calculation that
// evaluates another code or date holds a TScope: what it sets is undone when the scope ends, also
// on an early return or an exception, so the card's context is as it was.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <vector>

namespace CalcContext {

struct TCalcContext {
    TDateTime Date = 0;
    QString GoodKod;
    QString SubstKod;
    std::vector<CustType::TTnvedCodeInfoRec> Acts;
};

// The context as the routines see it now.
TCalcContext Current();

void SetDate(TDateTime Date);
void SetGoodKod(const QString& Kod);
void SetSubstKod(const QString& Kod);
void SetActs(std::vector<CustType::TTnvedCodeInfoRec> Acts);

// Keeps the context when it is made and puts it back when it ends.
class TScope {
public:
    TScope();
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    TCalcContext kept_;
};

} // namespace CalcContext
