#include "foundation/CalcContext.h"

#include "foundation/CustVars.h"

#include <utility>

namespace CalcContext {

TCalcContext Current() {
    return {CustVars::DateOfCalc, CustVars::CurrGoodKodTNVED, CustVars::CurrSubstKodTNVED,
            CustVars::ArrTnvedCodeInfoRec};
}

void SetDate(TDateTime Date) {
    CustVars::DateOfCalc = Date;
}

void SetGoodKod(const QString& Kod) {
    CustVars::CurrGoodKodTNVED = Kod;
}

void SetSubstKod(const QString& Kod) {
    CustVars::CurrSubstKodTNVED = Kod;
}

void SetActs(std::vector<CustType::TTnvedCodeInfoRec> Acts) {
    CustVars::ArrTnvedCodeInfoRec = std::move(Acts);
}

TScope::TScope() : kept_(Current()) {}

TScope::~TScope() {
    SetDate(kept_.Date);
    SetGoodKod(kept_.GoodKod);
    SetSubstKod(kept_.SubstKod);
    SetActs(std::move(kept_.Acts));
}

} // namespace CalcContext
