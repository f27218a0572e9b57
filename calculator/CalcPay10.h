#pragma once
// Payment 10, the customs clearance fee, into the slot CustomsFee (the fee by declaration sheet also
// CustomsFeeOfSheets):
// the fee before 2021 (a percentage of the value), the fee of medicines, exported cotton and
// imported currency from 2021, the general fee from 2021 (base amounts by the value in dollars),
// the fee by sheet of the regimes ИМ51, ИМ61, ЭК51 and ЭК61, and the minimum and maximum of the
// fee before 2021.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

#include <span>

namespace CalcPay {

// Regim: regime ("ИМ40"); FizFace: an individual imports; IsKomercial: for commercial activity;
// IsKomplectDevice: complete equipment; IsLekarstva12: medicines; MinZp: the base amount in sum;
// NBPV: duty-free norm in dollars; G37b/G37c: procedure features; G36a: preference letter; G45,
// G12: customs value in the contract currency; G12USA: the same in dollars; G23/CurrCount: sum
// per CurrCount units of the contract currency; KursDollUSA, KursEvro: sum per dollar and euro;
// Netto: net weight, kg; IsNeedMinZp: the small-consignment exemption of legal entities is off;
// CalcHlopok: the cotton-export rule is on; GtdDate: the date as text; Listov: sheets.
double Account10(const QString& Regim, const QString& GoodKod, bool FizFace, bool IsKomercial,
                 bool IsKomplectDevice, bool IsLekarstva12, double MinZp, double NBPV, const QString& G37b,
                 const QString& G37c, const QString& G36a, double G45, double G12, double G12USA, double G23,
                 double CurrCount, double KursDollUSA, double KursEvro, double Netto, bool IsNeedMinZp,
                 bool CalcHlopok, const QString& GtdDate, TDateTime DateOfCalc, int Listov);
double Account10_01012000(const QString& Regim, const QString& GoodKod, bool FizFace, bool IsKomercial,
                          bool IsKomplectDevice, bool IsLekarstva12, double MinZp, double NBPV,
                          const QString& G37c, const QString& G36a, double G45, double G12, double G23,
                          double CurrCount, double KursDollUSA, double KursEvro, double Netto,
                          bool IsNeedMinZp, bool CalcHlopok, const QString& GtdDate, TDateTime DateOfCalc);
double Account10_01012021_Lekarstva_Hlopok(const QString& Regim, const QString& GoodKod, bool FizFace,
                                           bool IsKomercial, bool IsKomplectDevice, bool IsLekarstva12,
                                           double MinZp, double NBPV, const QString& G37c,
                                           const QString& G36a, double G45, double G12USA, double G23,
                                           double CurrCount, double KursDollUSA, double KursEvro,
                                           double Netto, bool IsNeedMinZp, bool CalcHlopok,
                                           const QString& GtdDate, TDateTime DateOfCalc, int Listov);
// G12Base: the customs value as entered, shown as the line's value base. pCalcEX11_51AsEx10: regime
// ЭК11 is rated on the export scale.
double Account10_01012021(const QString& Regim, const QString& GoodKod, bool FizFace, bool IsKomercial,
                          bool IsKomplectDevice, bool IsLekarstva12, double MinZp, double NBPV,
                          const QString& G37b, const QString& G37c, const QString& G36a, double G45,
                          double G12Base, double G12USA, double G23, double CurrCount, double KursDollUSA,
                          double KursEvro, double Netto, bool IsNeedMinZp, bool CalcHlopok,
                          const QString& GtdDate, TDateTime DateOfCalc, int Listov, bool pCalcEX11_51AsEx10);
// The fee by declaration sheet; the result is the sum of CustomsFeeOfSheets. G42 gives the value base before
// 13.07.2022, G45 from that day.
double Account10_IM51EX51IM61EX61_01012021(double G42, double G45, double G23, int CurrCount,
                                           TDateTime GtdDate, const QString& Regim, const QString& G36a,
                                           int ListCount, double BRV);

// The fee after the limits of the fee-date table (before 2021 only). CalcType10 is set to 1 when the
// fee was raised to the dollar minimum, 2 when it was cut to the dollar maximum, 0 otherwise. A fee
// of 0 (waived, or a regime without fee) is not raised. CalcBy005: complete equipment.
double SetPay10ByPkm204MinMax(double KursUSA, double MinZp, double SumPay10, const QString& Regim,
                              TDateTime GtdDate, bool CalcBy005, bool IsLekarstva12, int& CalcType10);
double SetPay10ByPkm204MinMax(double KursUSA, double MinZp, double SumPay10, const QString& Regim,
                              TDateTime GtdDate, bool CalcBy005, bool IsLekarstva12, int& CalcType10,
                              std::span<const CustType::TRate10DateRec> table);

bool CheckFreeProc10(const QString& s);
bool CheckFreePref10(const QString& s);
bool CheckFreeRegim10(const QString& Regim);
// G12 <= 10 base amounts and the small-consignment exemption is on.
bool CheckMinG12ForUridLica(double G12, double MinZp, double G23, double CurrCount, bool IsNeedMinZp);
// G12 (in sum) <= the duty-free norm in sum.
bool CheckMinG12ForFizLica(double G12, double G13, double NBPV);

} // namespace CalcPay
