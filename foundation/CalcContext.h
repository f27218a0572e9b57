#pragma once
// The context in which every rate, legal act and report of one request is evaluated: the
// calculation date, the goods card's code, the code that stands for it in an earlier edition, the
// act-information list and the texts of that code which the card's lines and reports write and
// read again (its chain through the editions, the earlier-edition candidates, the import and export
// levy). The routines read and write them in their globals (CustVars::DateOfCalc,
// CurrGoodKodTNVED, CurrSubstKodTNVED, ArrTnvedCodeInfoRec, ArrAllSubstCodes, ...). The date, the
// codes and the act list are set here, the act list only here (its global is read-only); besides,
// a legal-act builder called on its own (not by the aggregator, whose runs have lists of their
// own) appends its finding to the act list (AppendAct).
//
// One calculation is one TSession, made where it starts: the card's refill and each of its pages,
// each code of the card's code-list report, a calculation of the calculator (whose window holds a
// session of its own while it is open) and the probes. While a session lives the scan memos of the
// act tables and of the rate tables are on (MemoEpoch), begun afresh for every session. A session
// keeps the date, the codes and the code's texts when it begins, and the act list (the largest
// part) only when it is about to change (SetActs, AppendAct): a session that changes nothing of
// it copies none of it. One that evaluates another code or date (TEnd::Restore)
// puts it back as one when it ends, also on an early return or an exception. The card's refill and a
// calculation (TEnd::Keep) leave their context in place, as the one the card's pages and the
// calculator's dialogs read afterwards, once they are committed (Commit, at the end of a step that
// succeeded); one that ends uncommitted (an exception, a refusal, a failed step) puts the context
// back as a Restore session does, so that nothing of a half-done step stays.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace CalcContext {

// The texts of one goods code that a report rewrites for each code it evaluates.
struct TCodeTexts {
    std::vector<CustType::TAllSubstCodesRec> SubstChain;        // CustVars::ArrAllSubstCodes
    std::vector<CustType::TSubstTnvedCodeRec> Subst2022For2025; // CustVars::ArrSubst2022For2025
    std::vector<CustType::TSubstTnvedCodeRec> Subst2017For2022; // CustVars::ArrSubst2017For2022
    std::vector<CustType::TSubstTnvedCodeRec> Subst2012For2017; // CustVars::ArrSubst2012For2017
    std::vector<CustType::TSubstTnvedCodeRec> SubstCandidates;  // CustVars::ArrPodstanovkaKodaRec
    std::vector<CustType::TSborNaImportRec> ImportLevy;         // CustVars::ArrSborNaImportRec
    QString ImportLevyEdit;                                     // CustVars::SborNaImportStrForEdit
    QString ImportLevyMemo;                                     // CustVars::SborNaImportStrForMemo
    QString ExportLevyEdit;                                     // CustVars::SborNaExportStrForEdit
    QString ExportLevyMemo;                                     // CustVars::SborNaExportStrForMemo
};

struct TCalcContext {
    TDateTime Date = 0;
    QString GoodKod;
    QString SubstKod;
    std::vector<CustType::TTnvedCodeInfoRec> Acts;
    TCodeTexts Texts;
};

// The context as the routines see it now.
TCalcContext Current();
// Its date.
TDateTime CurrentDate();

// The context's setters: start-up (the date), the goods card (its date field and code) and the
// sessions' owners.
void SetDate(TDateTime Date);
void SetGoodKod(const QString& Kod);
void SetSubstKod(const QString& Kod);
void SetActs(std::vector<CustType::TTnvedCodeInfoRec> Acts);
// The finding of a legal-act builder called on its own, appended to the act list (the aggregator's
// runs have lists of their own).
void AppendAct(CustType::TTnvedCodeInfoRec Act);

class TSession {
public:
    enum class TEnd {
        Restore, // the context as it was before the session comes back when it ends
        Keep,    // what the session set stays once it is committed
    };
    explicit TSession(TEnd End = TEnd::Restore);
    // A session on a date (and a code), set as it begins.
    TSession(TEnd End, TDateTime Date);
    TSession(TEnd End, TDateTime Date, const QString& GoodKod);
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // TEnd::Keep: the step succeeded, what it set stays when the session ends. Nothing for
    // TEnd::Restore.
    void Commit() { committed_ = true; }

    // Called before the act list changes (replaced: it is about to be replaced whole): every
    // living session that has not kept the list yet keeps it now.
    static void KeepActsBeforeChange(bool replaced);

private:
    TEnd end_;
    bool committed_ = false;
    std::uint64_t outerEpoch_;
    TCalcContext kept_;     // the context before the session; its act list only when actsKept_
    bool actsKept_ = false; // the act list was changed while the session lived, and kept before
};

namespace detail {
extern std::uint64_t memoEpoch;
} // namespace detail

// Nonzero while a session lives: the number of the innermost one, new for every session, so that
// a memo filled under another number (an inner session that ended, an earlier session) is stale.
inline std::uint64_t MemoEpoch() {
    return detail::memoEpoch;
}

} // namespace CalcContext
