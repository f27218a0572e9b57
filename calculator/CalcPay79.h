#pragma once
// Payment 79, the recycling fee of imported vehicles and, from 01.07.2024, of tyres: a number of
// base calculation amounts per vehicle (per 100 kg of tyres) times the base amount, into the slot
// RecyclingFee.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <span>

namespace CalcPay {

// The number of base amounts of the first recycling-fee row that holds the code, the age of the
// vehicle (calculation year less CarYear; a year that is no number gives age 0) and the parameter
// pParam (engine power, volume or gross mass) on the date; 0 when no row holds. An unreadable row
// date counts as today.
double GetKolBRVForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, double pParam,
                                const QString& CarYear);
double GetKolBRVForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, double pParam,
                                const QString& CarYear, std::span<const CustType::TAvtoUtilSborRec> table);

// Whether a fee row can apply to the vehicle: the fee is charged in the regime G1 on the date, and
// a row of the table holds the code, the parameter pParam (engine power, volume or gross mass) and
// the date, for some age. Only then does the fee depend on the year of manufacture.
bool AvtoUtilSborCanApply(const QString& G1, TDateTime DateOfCalc, const QString& GoodCode, double pParam);
bool AvtoUtilSborCanApply(const QString& G1, TDateTime DateOfCalc, const QString& GoodCode, double pParam,
                          std::span<const CustType::TAvtoUtilSborRec> table);

// Why the fee table cannot rate a vehicle by the year of manufacture typed, or empty when it can:
// the year must be four digits, no later than the calculation date's year and no older than the
// oldest age of the table's rows that hold the code on the date (no bound when none holds it). A
// fee left out for a year the table has no row for would be a wrong payment. Tyres have no year:
// empty for them.
QString CarYearRefusalForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, const QString& CarYear);
QString CarYearRefusalForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, const QString& CarYear,
                                      std::span<const CustType::TAvtoUtilSborRec> table);

// G1: the regime; BRV: the base amount in sum; pKolBRV: the number of base amounts; CarCount: the
// number of vehicles (0 counts as 1); G38: the net weight in kg. The relief slot stays reset.
double Account79AvtoUtilSbor(const QString& G1, TDateTime DateOfCalc, const QString& GoodCode, double BRV,
                             double pKolBRV, int CarCount, double G38);

} // namespace CalcPay
