#pragma once
// The three matchers that decide whether a goods code falls under an act table on a date.
//
// A row applies when SDate <= date <= EDate (each read with StrToDateOrNow, so an empty or
// unreadable date counts as today) and MinKod <= code <= MaxKod in plain UTF-16 order. Every row
// is visited; notes of applying rows are collected as "note, ", and the dates are those of the
// last applying row.

#include "acts/ActTypes.h"

namespace SotFun {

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

// True at the first row that holds the code on the date; no notes, no chain.
bool FirstRowHolds(acts::TActTable Arr, const QString& Kod, TDateTime aDate);

} // namespace SotFun
