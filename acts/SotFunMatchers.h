#pragma once
// The three matchers that decide whether a goods code falls under an act table on a date.
//
// A row applies when SDate <= date <= EDate (an empty or unreadable date counts as today; the
// dates were read when the table was built) and MinKod <= code <= MaxKod in plain UTF-16 order. Every row
// is visited; notes of applying rows are collected as "note, ", and the dates are those of the
// last applying row.

#include "acts/ActTypes.h"
#include "acts/CodeInRange.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SotFun {

// While a calculation session lives (CalcContext::TSession), a whole-table scan of the matchers
// below (a table's rows, a code, a day) is done once: a table read by several members, or a builder
// that several lists call, asks its rows once; and the substitution chain of a code is asked for
// and split once. The tables and the chain must not change while it lives; every session starts
// with no answers.

// This code only. Empties Prim (not the dates) before the scan.
bool CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(acts::TActTable Arr, const QString& GoodKod,
                                                   TDateTime aDate, QString& Prim, QString& StartDate,
                                                   QString& EndDate);

// The code, then its chain: per entry the 2022 codes, then the 2017 codes, then the 2012 codes;
// the first hit ends the walk and names the code and edition. Every output is emptied first.
bool CheckArrOfTDDMinMaxKodePrimRec(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate,
                                    QString& SubstCode, QString& SubstTnved, QString& Prim,
                                    QString& StartDate, QString& EndDate);

// Flag tables: the code, then per chain entry its 2022 codes, or its 2017 codes when it has no
// 2022 code. Each applying row also sets Flag. StartDate and EndDate are not emptied first.
bool CheckArrOfTDDMinMaxKodePrimFlagRec(acts::TActFlagTable Arr, const QString& GoodKod, TDateTime aDate,
                                        QString& SubstCode, QString& SubstTnved, QString& Prim,
                                        QString& StartDate, QString& EndDate, QString& Flag);

// The same matchers over a CheckOut.
bool MatchFallback(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& out);
bool MatchExact(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& out);
bool MatchFlag(acts::TActFlagTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& out);

// The three matchers of one aggregator run over whole tables, for one code on one day, answered
// without the session's memo (the run keeps each table's answer itself): their outputs are those
// of MatchFallback, MatchExact and MatchFlag. The code's substitution chain is walked as the
// matchers walk it, made once, when the code itself first misses a table.
struct ChainWalk;
// A table's answer of a run, kept from run to run by its caller: its texts are made again only
// when they change.
struct RunAnswer {
    acts::CheckOut Out;
    const void* DatesFrom = nullptr;    // the row the dates (and flag) were made from
    std::uint64_t DatesRevision = 0;    // the table revision then
    std::vector<QStringView> NotesFrom; // the rows' notes Out.Prim was made from
    std::uint64_t NotesRevision = 0;    // the table revision then
};
class RunScanner {
public:
    RunScanner(const QString& GoodKod, TDateTime aDate);
    ~RunScanner();
    RunScanner(const RunScanner&) = delete;
    RunScanner& operator=(const RunScanner&) = delete;
    // On a hit the answer's outputs are those of the matcher; on a miss they are left as they were.
    bool Fallback(acts::TActTable Arr, RunAnswer& answer);
    bool Exact(acts::TActTable Arr, RunAnswer& answer);
    bool Flag(acts::TActFlagTable Arr, RunAnswer& answer);

private:
    struct Scratch;
    const ChainWalk& walk();
    QString code_;
    TDateTime day_;
    std::unique_ptr<ChainWalk> walk_;
    std::unique_ptr<Scratch> notes_;
};

// The same matchers over rows given as the program's records (fixture tables of tests).
bool CheckArrOfTDDMinMaxKodePrimRecOnlyForThisCode(std::span<const CustType::TDDMinMaxKodePrimRec> Arr,
                                                   const QString& GoodKod, TDateTime aDate, QString& Prim,
                                                   QString& StartDate, QString& EndDate);
bool CheckArrOfTDDMinMaxKodePrimRec(std::span<const CustType::TDDMinMaxKodePrimRec> Arr,
                                    const QString& GoodKod, TDateTime aDate, QString& SubstCode,
                                    QString& SubstTnved, QString& Prim, QString& StartDate, QString& EndDate);
bool CheckArrOfTDDMinMaxKodePrimFlagRec(std::span<const CustType::TDDMinMaxKodePrimFlagRec> Arr,
                                        const QString& GoodKod, TDateTime aDate, QString& SubstCode,
                                        QString& SubstTnved, QString& Prim, QString& StartDate,
                                        QString& EndDate, QString& Flag);

// Strict first hit, no chain: the first row that holds the code on the date gives its note (followed
// by ", " when not empty) and its dates. Act rows read their dates as the other matchers do; rate
// rows need a readable SDate, and an empty EDate leaves them open-ended.
bool MatchFirst(acts::TActTable Arr, const QString& GoodKod, TDateTime aDate, acts::CheckOut& out);
bool MatchFirst(std::span<const tables::TRatePp393_12102022Rec> Arr, const QString& GoodKod, TDateTime aDate,
                acts::CheckOut& out);
bool MatchFirst(std::span<const tables::TRatePMVKVTO_03012025Rec> Arr, const QString& GoodKod,
                TDateTime aDate, acts::CheckOut& out);
// The rule of rate rows: SDate <= date, and date <= EDate unless EDate is empty.
bool RateRowHolds(const tables::Date& SDate, const tables::Date& EDate, TDateTime aDate);

// Undated lists: true when a range holds the code (no dates, no chain, no notes).
bool FirstRange(std::span<const tables::TMinMaxKodeRec> Arr, const QString& GoodKod);
bool FirstRange(std::span<const tables::TMinMaxKodePrimRec> Arr, const QString& GoodKod);

// Inline lists of a member: a code equal to one of the codes or inside one of the ranges; a code
// that starts with one of the prefixes.
bool InCodes(std::span<const acts::CodeRange> codes, const QString& GoodKod);
bool HasPrefix(std::span<const QString> prefixes, const QString& GoodKod);
// A member's exclusion list holds the code on the date.
bool Excluded(const acts::Exclusion& e, const QString& GoodKod, TDateTime aDate);

// True at the first row that holds the code on the date; no notes, no chain.
bool FirstRowHolds(acts::TActTable Arr, const QString& Kod, TDateTime aDate);

} // namespace SotFun
