/*
 * Decides whether payment 79 is due, looks up its rate and books it. FeeCharged answers by date,
 * regime and goods code whether there is a fee; the table functions compare code, age, parameter
 * and validity dates row by row; Account79AvtoUtilSbor multiplies the rate by the base amount and
 * writes the global pay slots. The lookup does not test the regime and the booking does not read
 * the table, so the number found has to be handed over as pKolBRV. Each table function has a form
 * that takes the table as a span and a short form that passes the program's table.
 */
#include "calculator/CalcPay79.h"

#include "calculator/CalcPay.h"
#include "foundation/CustVars.h"
#include "foundation/ptDateFun.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CustFunAvto.h"
#include "tariff/rates/CustFunCars.h"

#include <algorithm>

using namespace SysUtils;
using CustType::TPay;

namespace CalcPay {

namespace {

// The fee is charged from 01.08.2020 in these regimes, for tyres from 01.07.2024.
bool FeeCharged(const QString& G1, TDateTime DateOfCalc, const QString& GoodCode) {
    // Compared as whole strings with case, so G1 must be the letters and digits joined without a
    // blank.
    static const QStringList regimes = {
        QStringLiteral("ИМ40"), QStringLiteral("ИМ42"), QStringLiteral("НД40"), QStringLiteral("ВД40"),
        QStringLiteral("ПД40"), QStringLiteral("ПЕ40"), QStringLiteral("ПР40")};
    if (DateOfCalc < EncodeDate(2020, 8, 1) || !regimes.contains(G1))
        return false;
    // A code that is no tyre passes without the second date test. A tyre gives false on 30.06.2024
    // and true on 01.07.2024.
    return !CustFun::IsShinaPkm347_02062020_AvtoUtlSbor(GoodCode) || DateOfCalc >= EncodeDate(2024, 7, 1);
}

// Codes compare as text, character by character, with both ends included. That equals numeric
// order only for codes of one length: "87" sorts before "8701000000" and so falls below that
// MinKod. Age and parameter are left to the callers, which differ in what they test.
bool RowHolds(const CustType::TAvtoUtilSborRec& r, const QString& GoodCode, TDateTime DateOfCalc) {
    return r.MinKod <= GoodCode && GoodCode <= r.MaxKod && ptDateFun::ptStrToDate(r.SDate) <= DateOfCalc &&
           DateOfCalc <= ptDateFun::ptStrToDate(r.EDate);
}

} // namespace

bool AvtoUtilSborCanApply(const QString& G1, TDateTime DateOfCalc, const QString& GoodCode, double pParam,
                          std::span<const CustType::TAvtoUtilSborRec> table) {
    if (!FeeCharged(G1, DateOfCalc, GoodCode))
        return false;
    return std::ranges::any_of(table, [&](const CustType::TAvtoUtilSborRec& r) {
        // The parameter goes first because RowHolds has to parse dates from text. MinYear and
        // MaxYear are not looked at, so true here can still go with a rate of 0 for a particular
        // year.
        return r.MinParam <= pParam && pParam <= r.MaxParam && RowHolds(r, GoodCode, DateOfCalc);
    });
}

bool AvtoUtilSborCanApply(const QString& G1, TDateTime DateOfCalc, const QString& GoodCode, double pParam) {
    return AvtoUtilSborCanApply(G1, DateOfCalc, GoodCode, pParam,
                                TariffTables::ArrPkm347_02062020_AvtoUtilSbor());
}

double GetKolBRVForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, double pParam,
                                const QString& CarYear, std::span<const CustType::TAvtoUtilSborRec> table) {
    const std::optional<int> year = CustFun::ReadCarYear(CarYear);
    // Calendar years only: a vehicle of 2021 has age 3 on every day of 2024. An unreadable year is
    // rated like a vehicle made in the calculation year; CarYearRefusalForAvtoUtilSbor is what
    // reports such a year.
    const int age = year ? ptDateFun::GetYear(DateOfCalc) - *year : 0;
    for (const CustType::TAvtoUtilSborRec& r : table) {
        if (!(r.MinKod <= GoodCode && GoodCode <= r.MaxKod && r.MinYear <= age && age <= r.MaxYear &&
              r.MinParam <= pParam && pParam <= r.MaxParam))
            continue; // the dates are read only for the rows that fit otherwise
        // The first fitting row wins, so the order of the table matters where rows touch: with one
        // row up to 1500 and the next from 1500, a parameter of exactly 1500 takes the earlier
        // row's rate.
        if (ptDateFun::ptStrToDate(r.SDate) <= DateOfCalc && DateOfCalc <= ptDateFun::ptStrToDate(r.EDate))
            return r.Rate;
    }
    return 0;
}

double GetKolBRVForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, double pParam,
                                const QString& CarYear) {
    return GetKolBRVForAvtoUtilSbor(DateOfCalc, GoodCode, pParam, CarYear,
                                    TariffTables::ArrPkm347_02062020_AvtoUtilSbor());
}

QString CarYearRefusalForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, const QString& CarYear,
                                      std::span<const CustType::TAvtoUtilSborRec> table) {
    if (CustFun::IsShinaPkm347_02062020_AvtoUtlSbor(GoodCode))
        return {};
    const QString tail = QStringLiteral("\rРасчёт не может быть выполнен!");
    const QString year = Trim(CarYear);
    if (year.isEmpty())
        return QStringLiteral("Не указан \"Год выпуска\" транспортного средства!\r"
                              "Утилизационный сбор зависит от возраста транспортного средства.") +
               tail;
    if (!CustFun::Check_CarYear(year))
        return QStringLiteral("Неверно задан \"Год выпуска\" транспортного средства: \"") + year.left(20) +
               QStringLiteral("\".\rГод выпуска указывается четырьмя цифрами, например, 2021.") + tail;
    // The conversion needs no check of its own, since Check_CarYear has already turned away
    // anything malformed.
    const int made = year.toInt();
    const int calcYear = ptDateFun::GetYear(DateOfCalc);
    const QString dateText = DateToStr(DateOfCalc);
    if (made > calcYear)
        return QStringLiteral("Неверно задана дата выпуска автомобиля!\r\"Год выпуска\" ") + year +
               QStringLiteral(" позже даты расчёта ") + dateText +
               QStringLiteral(".\rРасчёт не может быть выполнен!");
    // -1 means that no row holds the code on the date, which keeps it apart from a table whose
    // oldest age is 0.
    int oldestAge = -1;
    for (const CustType::TAvtoUtilSborRec& r : table)
        if (RowHolds(r, GoodCode, DateOfCalc))
            oldestAge = std::max(oldestAge, r.MaxYear);
    // With year 2010, a calculation in 2024 and an oldest age of 7, the age 14 is refused and the
    // message names the years 2017 to 2024.
    if (oldestAge < 0 || calcYear - made <= oldestAge)
        return {};
    return QStringLiteral("\"Год выпуска\" ") + year +
           QStringLiteral(" старше, чем предусматривает таблица утилизационного сбора: на дату расчёта ") +
           dateText + QStringLiteral(" в ней есть ставки для кода ") + GoodCode +
           QStringLiteral(" только для годов выпуска с ") + QString::number(calcYear - oldestAge) +
           QStringLiteral(" по ") + QString::number(calcYear) + QStringLiteral(".") + tail;
}

QString CarYearRefusalForAvtoUtilSbor(TDateTime DateOfCalc, const QString& GoodCode, const QString& CarYear) {
    return CarYearRefusalForAvtoUtilSbor(DateOfCalc, GoodCode, CarYear,
                                         TariffTables::ArrPkm347_02062020_AvtoUtilSbor());
}

double Account79AvtoUtilSbor(const QString& G1, TDateTime DateOfCalc, const QString& GoodCode, double BRV,
                             double pKolBRV, int CarCount, double G38) {
    ClearGoodRec();
    // Both slots are reset before the first early return, so goods without a fee do not keep the
    // sum of an earlier calculation.
    for (TPay* p :
         {&CustVars::GoodPay[PaySlots::RecyclingFee], &CustVars::GoodLPay[PaySlots::RecyclingFee]}) {
        p->PayNo = QStringLiteral("79");
        p->IsPay = false;
        p->PayBase = p->ProcBase = p->EkoBase = p->Summa = p->Rate = p->ProcRate = p->EkoRate = 0;
        p->EkoEI.clear();
        p->EkoVal.clear();
        p->KindRate.clear();
        p->CalcType = 2;
    }
    // A reference into the global table: the assignments below are the real result, and the
    // returned sum repeats it.
    TPay& p = CustVars::GoodPay[PaySlots::RecyclingFee];
    if (!FeeCharged(G1, DateOfCalc, GoodCode))
        return p.Summa;
    if (CarCount == 0)
        CarCount = 1;
    // Without a rate, the 0 of a failed lookup included, the slot stays reset with IsPay false.
    if (pKolBRV <= 0)
        return p.Summa;
    const bool tyres = CustFun::IsShinaPkm347_02062020_AvtoUtlSbor(GoodCode);
    p.PayNo = QStringLiteral("79");
    p.KindRate = QStringLiteral("сум");
    p.IsPay = true;
    p.ProcBase = p.ProcRate = 0;
    p.EkoRate = pKolBRV;
    p.EkoVal = QStringLiteral("860");
    p.CalcType = 2;
    if (tyres) {
        p.PayBase = p.EkoBase = G38;
        p.Rate = 0;
        p.EkoEI = QStringLiteral("кг");
        // The rate is per 100 kg, hence 0.01: base amount 340000, rate 0.5 and 200 kg give 340000
        // before rounding.
        p.Summa = RoundTo23ByMuNo(BRV * pKolBRV * 0.01 * G38);
    } else {
        p.PayBase = p.EkoBase = CarCount;
        p.Rate = pKolBRV;
        p.EkoEI = QStringLiteral("шт");
        // Base amount 340000, rate 30 and 2 vehicles give 20400000 before rounding.
        p.Summa = RoundTo23ByMuNo(BRV * pKolBRV * CarCount);
    }
    return p.Summa;
}

} // namespace CalcPay
