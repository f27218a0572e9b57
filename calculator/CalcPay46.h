#pragma once
// Payment "46", the export fees of four decrees, each in its own slot and only for regime ЭК10: silk
// (FeeUP6059), cotton yarn and knitted fabric (FeeUP5989), raw hides and the same yarn and fabric
// (FeePP4453), and the 5 % fee on raw hides that the user confirms (FeePP3693, shown but not
// totalled).
// G1a, G1b: the regime's letters and digits; GoodKod: the goods code as entered; G45: customs value
// in the contract currency, G23 the sum per CurrCount units of it; G13: sum per dollar; G38: net
// weight in kg. Each fee clears CustVars::GoodRec first.

#include "foundation/SysUtils.h"

#include <QString>

namespace CalcPay {

inline constexpr double Rate_UP6059_02092020 = 0.05;
inline constexpr double Rate_PP3693_03052018 = 5.0;
inline constexpr double ProcRate_01072024_Koja = 10;
inline constexpr double EcoRate_01072024_Koja = 300;
inline constexpr double ProcRate_01012026_Koja = 20;
inline constexpr double EcoRate_01012026_Koja = 600;
inline constexpr double ProcRate_01012028_Koja = 30;
inline constexpr double EcoRate_01012028_Koja = 900;
inline constexpr double Rate_01012021 = 0.01;
inline constexpr double Rate_01012022 = 0.05;

double Account_UP6059_02092020(const QString& G1a, const QString& G1b, TDateTime DateOfm, double G13,
                               double CurrCount, double G38, const QString& GoodKod);
double Account_UP5989_05052020(const QString& G1a, const QString& G1b, TDateTime DateOfm, double G13,
                               double CurrCount, double G23, double G45, double G38, const QString& GoodKod);
double Account_Pp4453_16092019(const QString& G1a, const QString& G1b, TDateTime GtdDate, double G13,
                               double G23, double CurrCount, double G38, double G45, const QString& GoodKod);

// The 5 % question of raw hides is due: regime ЭК10 from 06.03.2019 and a code of the resolution's
// leather list on the date.
bool CheckNeed_Account_PP3693_03052018(const QString& G1a, const QString& G1b, TDateTime GtdDate,
                                       const QString& GoodKod);
// The 5 % fee after the user confirmed it; before 01.07.2025 only.
double Account_PP3693_03052018(const QString& G1a, const QString& G1b, TDateTime GtdDate, double G23,
                               double CurrCount, double G45, const QString& GoodKod);

} // namespace CalcPay
