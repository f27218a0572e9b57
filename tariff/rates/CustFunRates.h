#pragma once
// The rules every rate lookup rests on: the validity of a dated rate row, code ranges, the first
// two import-duty or excise rows of a code on a date and their texts, unit names, the direction of
// a regime. The nomenclature edition in force on a date is in tariff/CustFun.h.

#include "acts/CodeInRange.h"
#include "foundation/CustType.h"
#include "foundation/SysUtils.h"
#include "tariff/Rate27.h"

#include <QString>

#include <span>
#include <vector>

namespace CustFun {

// True when a row valid from SDate to EDate (both days included) holds on CalcDate. An EDate that
// is blank is open-ended. Any date the rule reads that is not a date (a blank SDate included)
// makes the row inapplicable.
bool IsValidCustDate(const QString& CalcDate, const QString& SDate, const QString& EDate);
// The same rule for a calculation day already read.
bool IsValidCustDay(TDateTime CalcDay, const QString& SDate, const QString& EDate);

// True when MinKod <= Kod <= MaxKod, the texts compared in character order (the act tables' row
// test, inline: every rate table scan asks it for every row).
inline bool IsKodInRange(const QString& Kod, const QString& MinKod, const QString& MaxKod) {
    return SotFun::CodeInRange(Kod, MinKod, MaxKod);
}
// True when some element's range MinKod..MaxKod holds Kod (texts compared in character order).
bool FindKodInMinMaxKodeArray(const QString& Kod, std::span<const CustType::TMinMaxKodeRec> ArrStr);

// The rows of an import-duty or excise table whose MinKod..MaxKod holds Kod, in table order. A
// calculation asks for the rows of its code several times (its rates, its rates by document, the
// input check, the engine-volume checks): while a calculation session lives
// (CalcContext::TSession), the rows of each code asked are kept for the table in use, so that each
// table is scanned once per code.
std::vector<const CustType::TRate20Rec*> Rate20RowsHolding(const QString& Kod,
                                                           std::span<const CustType::TRate20Rec> table);
std::vector<const Rate27::TRate2727Rec*> Rate27RowsHolding(const QString& Kod,
                                                           std::span<const Rate27::TRate2727Rec> table);
inline std::vector<const CustType::TRate20Rec*> RowsHolding(const QString& Kod,
                                                            std::span<const CustType::TRate20Rec> table) {
    return Rate20RowsHolding(Kod, table);
}
inline std::vector<const Rate27::TRate2727Rec*> RowsHolding(const QString& Kod,
                                                            std::span<const Rate27::TRate2727Rec> table) {
    return Rate27RowsHolding(Kod, table);
}

// The first two rows valid for a code on a date, from the built-in tables or from the table given.
// True when at least one row was found. The record is cleared first.
bool GetRate20ByDoc(const QString& GoodCode, const QString& DateOfCalc,
                    CustType::TRate20ByDocRec& ReturnStructure);
bool GetRate20ByDoc(const QString& GoodCode, const QString& DateOfCalc,
                    CustType::TRate20ByDocRec& ReturnStructure, std::span<const CustType::TRate20Rec> table);
bool GetRate27ByDoc(const QString& GoodCode, const QString& DateOfCalc,
                    CustType::TRate27ByDocRec& ReturnStructure);
bool GetRate27ByDoc(const QString& GoodCode, const QString& DateOfCalc,
                    CustType::TRate27ByDocRec& ReturnStructure, std::span<const Rate27::TRate2727Rec> table);

// True when the code has no rate above zero on the date; the record passed in is not changed.
bool IsZeroRate20ForGoodKod(const QString& GoodCode, const QString& DateOfCalc,
                            const CustType::TRate20ByDocRec& ReturnStructure);
bool IsZeroRate27ForGoodKod(const QString& GoodCode, const QString& DateOfCalc,
                            const CustType::TRate27ByDocRec& ReturnStructure);

// The rate text of a filled record; only pWhatReturn 0 is defined.
QString GetInfoStringForRate20ByDoc(const CustType::TRate20ByDocRec& pTargetStuctute, int pWhatReturn);
// Excise amounts are written in their own currency: "$" for "840" or no currency, otherwise the
// currency's name, or its code when the currency table has no name for it.
QString GetInfoStringForRate27ByDoc(const CustType::TRate27ByDocRec& pTargetStuctute, int pWhatReturn);

// The text of one rate, amounts in dollars.
QString GetStringForRateByRatePart(double ProcRate, double EkoRate, int pKindRate, const QString& EkoEI);

// The text of element ItemNo of CustVars::ArrCalcRate20 or ArrCalcRate27, as the rate-choice
// dialog and the payment lines show it; empty for an index outside the list.
QString GetStringFromArrCalcRate20Item(int ItemNo);
QString GetStringFromArrCalcRate27Item(int ItemNo);

// Short and full unit names; the code is trimmed and a blank code is the kilogram ("166").
QString GetSmallNameEdIzmFromArrEdIzm(const QString& Kod);
QString GetFullNameEdIzmFromArrEdIzm(const QString& Kod);

// Direction of a regime given as its two letters and two digits. Equal non-blank arguments are
// reported in a message and still classified.
CustType::TRegimTypeImExTr GetRegimTypeImExTr(const QString& RegimName, const QString& RegimNo);

} // namespace CustFun
