#pragma once
// Rates and bases of payment 10, the customs clearance fee: a percentage by regime and date before
// 2021, a number of base calculation amounts by customs value from 2021 (second scale from 2026),
// and the rates of medicines and exported cotton. The rate getters write CustVars::Rate10Rec, the
// base getters CustVars::Base10Rec.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <span>

namespace CalcPay {

CustType::TRate10Rec GetRate10_01012000(const QString& Regim, const QString& GoodKod, bool IsKomplectDevice,
                                        bool IsLekarstva12, bool IsHlopokForExport, bool IsVvozValuta,
                                        const QString& GtdDate);
// The percentage of the fee-date table for a regime on a date; the last counting row wins.
double GetRate10ByDate_01012000(const QString& GtdDate, const QString& Regim);
double GetRate10ByDate_01012000(const QString& GtdDate, const QString& Regim,
                                std::span<const CustType::TRate10DateRec> table);
bool CheckSpecial10(const QString& aRegim, const QString& GoodKod);
QString GetNameRegim(const QString& s);

double GetRate10_01012021(const QString& Regim, const QString& GoodKod, double G12USA, bool IsVvozValuta,
                          int Listov, bool IsLekarstva12, bool IsHlopokForExport, TDateTime GtdDate,
                          bool pCalcEX11_51AsEx10);

// Bases. A currency count of 0 is taken as 1; a negative base becomes 0 in the record.
CustType::TBase10Rec GetBase10_01012000(double G45, double g23, double CurrCount, double Netto,
                                        bool IsKomplectDevice, bool IsHlopokForExport, bool IsVvozValuta);
double GetBase10_01012021(double BRV, bool IsLekarstva12, bool IsHlopokForExport, double G45, double g23,
                          double Netto, double CurrCount);
double GetBase10_01012021_Lekarstva_Hlopok(bool IsLekarstva12, bool IsHlopokForExport, double G45, double g23,
                                           double Netto, double CurrCount);

} // namespace CalcPay
