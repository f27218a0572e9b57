#include "foundation/CalcContext.h"

#include "foundation/CustVars.h"

#include <utility>

namespace CalcContext {

namespace detail {
std::uint64_t memoEpoch = 0;
} // namespace detail

namespace {

std::uint64_t lastEpoch = 0;

TCodeTexts currentTexts() {
    return {CustVars::ArrAllSubstCodes,       CustVars::ArrSubst2022For2025,
            CustVars::ArrSubst2017For2022,    CustVars::ArrSubst2012For2017,
            CustVars::ArrPodstanovkaKodaRec,  CustVars::ArrSborNaImportRec,
            CustVars::SborNaImportStrForEdit, CustVars::SborNaImportStrForMemo,
            CustVars::SborNaExportStrForEdit, CustVars::SborNaExportStrForMemo};
}

void setTexts(TCodeTexts t) {
    CustVars::ArrAllSubstCodes = std::move(t.SubstChain);
    CustVars::ArrSubst2022For2025 = std::move(t.Subst2022For2025);
    CustVars::ArrSubst2017For2022 = std::move(t.Subst2017For2022);
    CustVars::ArrSubst2012For2017 = std::move(t.Subst2012For2017);
    CustVars::ArrPodstanovkaKodaRec = std::move(t.SubstCandidates);
    CustVars::ArrSborNaImportRec = std::move(t.ImportLevy);
    CustVars::SborNaImportStrForEdit = std::move(t.ImportLevyEdit);
    CustVars::SborNaImportStrForMemo = std::move(t.ImportLevyMemo);
    CustVars::SborNaExportStrForEdit = std::move(t.ExportLevyEdit);
    CustVars::SborNaExportStrForMemo = std::move(t.ExportLevyMemo);
}

} // namespace

TCalcContext Current() {
    return {CustVars::DateOfCalc, CustVars::CurrGoodKodTNVED, CustVars::CurrSubstKodTNVED,
            CustVars::ArrTnvedCodeInfoRec, currentTexts()};
}

TDateTime CurrentDate() {
    return CustVars::DateOfCalc;
}

std::vector<CustType::TTnvedCodeInfoRec>& CurrentActs() {
    return CustVars::ArrTnvedCodeInfoRec;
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

TSession::TSession(TEnd End) : end_(End), outerEpoch_(detail::memoEpoch), kept_(Current()) {
    detail::memoEpoch = ++lastEpoch;
}

TSession::TSession(TEnd End, TDateTime Date) : TSession(End) {
    SetDate(Date);
}

TSession::TSession(TEnd End, TDateTime Date, const QString& GoodKod) : TSession(End, Date) {
    SetGoodKod(GoodKod);
}

TSession::~TSession() {
    detail::memoEpoch = outerEpoch_;
    if (end_ == TEnd::Keep && committed_)
        return;
    SetDate(kept_.Date);
    SetGoodKod(kept_.GoodKod);
    SetSubstKod(kept_.SubstKod);
    SetActs(std::move(kept_.Acts));
    setTexts(std::move(kept_.Texts));
}

} // namespace CalcContext
