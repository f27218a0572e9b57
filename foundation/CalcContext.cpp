#include "foundation/CalcContext.h"

#include "foundation/CustVars.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace CalcContext {

namespace detail {
std::uint64_t memoEpoch = 0;
} // namespace detail

namespace {

std::uint64_t lastEpoch = 0;

// The act list: written here only, read by everyone through CustVars::ArrTnvedCodeInfoRec.
std::vector<CustType::TTnvedCodeInfoRec> actList;

// The sessions that live, the innermost last.
std::vector<TSession*>& liveSessions() {
    static std::vector<TSession*> live;
    return live;
}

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

} // namespace CalcContext

namespace CustVars {
const std::vector<CustType::TTnvedCodeInfoRec>& ArrTnvedCodeInfoRec = CalcContext::actList;
} // namespace CustVars

namespace CalcContext {

TCalcContext Current() {
    return {CustVars::DateOfCalc, CustVars::CurrGoodKodTNVED, CustVars::CurrSubstKodTNVED, actList,
            currentTexts()};
}

TDateTime CurrentDate() {
    return CustVars::DateOfCalc;
}

void AppendAct(CustType::TTnvedCodeInfoRec Act) {
    TSession::KeepActsBeforeChange(false);
    actList.push_back(std::move(Act));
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
    TSession::KeepActsBeforeChange(true);
    actList = std::move(Acts);
}

void TSession::KeepActsBeforeChange(bool replaced) {
    // Every session that has not kept the list yet keeps it as it stands: the innermost of them
    // takes it over when the list is about to be replaced, the outer ones (sessions that changed
    // nothing of it yet) copy it first.
    TSession* last = nullptr;
    for (TSession* s : liveSessions()) {
        if (s->actsKept_)
            continue;
        if (last)
            last->kept_.Acts = actList;
        last = s;
        s->actsKept_ = true;
    }
    if (!last)
        return;
    if (replaced)
        last->kept_.Acts = std::move(actList);
    else
        last->kept_.Acts = actList;
}

TSession::TSession(TEnd End)
    : end_(End), outerEpoch_(detail::memoEpoch), kept_{CustVars::DateOfCalc,
                                                       CustVars::CurrGoodKodTNVED,
                                                       CustVars::CurrSubstKodTNVED,
                                                       {},
                                                       currentTexts()} {
    detail::memoEpoch = ++lastEpoch;
    liveSessions().push_back(this);
}

TSession::TSession(TEnd End, TDateTime Date) : TSession(End) {
    SetDate(Date);
}

TSession::TSession(TEnd End, TDateTime Date, const QString& GoodKod) : TSession(End, Date) {
    SetGoodKod(GoodKod);
}

TSession::~TSession() {
    detail::memoEpoch = outerEpoch_;
    auto& live = liveSessions();
    live.erase(std::find(live.begin(), live.end(), this));
    if (end_ == TEnd::Keep && committed_)
        return;
    SetDate(kept_.Date);
    SetGoodKod(kept_.GoodKod);
    SetSubstKod(kept_.SubstKod);
    // The list was kept only if it was changed while the session lived.
    if (actsKept_)
        SetActs(std::move(kept_.Acts));
    setTexts(std::move(kept_.Texts));
}

} // namespace CalcContext
