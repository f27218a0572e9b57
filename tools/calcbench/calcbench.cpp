// Prints how long one full set of payment calculators takes, in the drivers'
// order, for a vehicle and for a plain import, with the rate tables, the
// recycling-fee table and the act tables the calculators consult filled to
// their named sizes with synthetic rows of this program (never tariff data);
// then a whole calculation as the driver runs it, the legal-act aggregator
// included, with every act table filled and the code found in each. Every
// case is measured against its floor in the same run: one pass with the
// engine's row test over the tables the case reads (the import duty and
// excise tables, the recycling-fee table for a vehicle; the calculators' act
// tables are read for an export or a free-trade partner only, which these
// cases are not), and for the whole calculation also over each act table the
// import lists read on the day (named by a member or read by a member's own
// code, inside the member's window), all resolved before the clock; the last
// line gives the highest ratio of a case to its floor.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "acts/Acts1995_2014.h"
#include "calculator/CalcPay.h"
#include "calculator/CalcPay10.h"
#include "calculator/CalcPay11.h"
#include "calculator/CalcPay20.h"
#include "calculator/CalcPay27.h"
#include "calculator/CalcPay29.h"
#include "calculator/CalcPay46.h"
#include "calculator/CalcPay79.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffTables.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunCars.h"
#include "tariff/rates/CustFunRates.h"
#include "tools/actsbench/SyntheticActTables.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QCoreApplication>

#include <cstdio>
#include <tuple>
#include <vector>

using namespace CustType;
using namespace CalcPay;

namespace {

// Ten-digit bounds spread over the chapters; the first row of a table holds the
// codes asked about.
QString head(int i, int width) {
    return QStringLiteral("%1").arg((i * 7919) % 9700 + 100, 4, 10, QLatin1Char('0')).left(width);
}

std::vector<TRate20Rec> dutyRows() {
    std::vector<TRate20Rec> rows(10345);
    for (int i = 0; i < int(rows.size()); ++i) {
        TRate20Rec& r = rows[std::size_t(i)];
        r.MinKod = i == 0 ? QStringLiteral("8703") : i == 1 ? QStringLiteral("8471") : head(i, 4);
        r.MaxKod = r.MinKod + QStringLiteral("999999");
        r.SDate = QStringLiteral("01.01.2019");
        r.ProcRate = 15;
        r.EkoRate = i == 0 ? 0.4 : 0;
        r.EkoEdIzm = QStringLiteral("166");
        r.KindRate = i == 0 ? 2 : 0;
    }
    return rows;
}

std::vector<Rate27::TRate2727Rec> exciseRows() {
    std::vector<Rate27::TRate2727Rec> rows(1654);
    for (int i = 0; i < int(rows.size()); ++i) {
        Rate27::TRate2727Rec& r = rows[std::size_t(i)];
        r.MinKod = i == 0 ? QStringLiteral("8703") : head(i + 3, 4);
        r.MaxKod = r.MinKod + QStringLiteral("999999");
        r.SDate = QStringLiteral("01.01.2019");
        r.ProcRate = 10;
        r.EkoRate = 2000;
        r.EkoEdIzm = QStringLiteral("166");
        r.EkoVal = QStringLiteral("860");
        r.KindRate = 2;
    }
    return rows;
}

std::vector<TAvtoUtilSborRec> recyclingRows() {
    std::vector<TAvtoUtilSborRec> rows(370);
    for (int i = 0; i < int(rows.size()); ++i) {
        TAvtoUtilSborRec& r = rows[std::size_t(i)];
        r.SDate = QStringLiteral("01.08.2020");
        r.EDate = QStringLiteral("01.01.2100");
        r.MinKod = i == int(rows.size()) - 1 ? QStringLiteral("8703") : head(i, 4);
        r.MaxKod = r.MinKod + QStringLiteral("999999");
        r.MaxParam = 100000;
        r.MaxYear = 99;
        r.Rate = 30;
    }
    return rows;
}

// The act tables the calculators consult, each to its named size.
void fillActTables() {
    for (const acts::DatedTableName& table :
         {tables::ArrExp::ArrPp331_11102023, tables::ArrExp::ArrPP3693_03052018_2}) {
        const acts::TableInfo* t = acts::FindTable(table);
        if (!t)
            continue;
        std::vector<TDDMinMaxKodePrimRec> rows;
        for (int i = 0; i < t->NamedRows; ++i)
            rows.push_back({QStringLiteral("01.01.2018"),
                            QStringLiteral("01.01.2100"),
                            head(i + 11, 4),
                            head(i + 11, 4) + QStringLiteral("999999"),
                            {}});
        acts::ReplaceRecords<TDDMinMaxKodePrimRec>(*t, rows);
    }
    std::vector<TCutFreeZRec> freeZone;
    for (int i = 0; i < 83; ++i)
        freeZone.push_back({QStringLiteral("01.01.2000"),
                            QStringLiteral("01.01.2100"),
                            QStringLiteral("643"),
                            head(i, 4),
                            head(i, 4) + QStringLiteral("999999"),
                            {}});
    acts::ReplaceCutFreeZoneRows(freeZone);
}

// One calculation's payment calculators in the drivers' order (without the
// dialogs and the act aggregator, which belong to the drivers).
void calculate(const QString& code, double kye, std::span<const TAvtoUtilSborRec> recycling) {
    CalcContext::TSession calculation(CalcContext::TSession::TEnd::Keep); // as the calculator runs them
    const TDateTime d = SysUtils::EncodeDate(2025, 3, 14);
    const QString dt = QStringLiteral("14.03.2025");
    const QString im = QStringLiteral("ИМ"), n40 = QStringLiteral("40"), g1 = im + n40;
    const QString trade = QStringLiteral("156"), origin = QStringLiteral("156"), send = QStringLiteral("398");
    ClearAllPay();
    ClearGoodPay();
    Account10(g1, code, false, false, false, false, 375000, 1000, {}, {}, {}, 20000, 20000, 20000, 12800, 1,
              12800, 13900, 1500, true, false, dt, d, 1);
    Account10_01012021(g1, code, false, false, false, false, 375000, 1000, {}, {}, {}, 20000, 20000, 20000,
                       12800, 1, 12800, 13900, 1500, true, false, dt, d, 1, true);
    int type10 = 0;
    CustVars::GoodPay[PaySlots::CustomsFee].Summa = SetPay10ByPkm204MinMax(
        12800, 375000, CustVars::GoodPay[PaySlots::CustomsFee].Summa, g1, d, false, false, type10);
    double r20 = 0, l20 = 0, e20 = 0;
    bool ztl = false, zero = false;
    QString unit;
    int kind = 0;
    GetRate20(code, dt, QStringLiteral("2024"), rksDefault, 0, false, QStringLiteral("1"), r20, l20, ztl, e20,
              unit, kind, zero);
    Account20(d, 20000, 12800, 1, 12800, 0, g1, trade, origin, send, code, {}, false, false, kye, 1, {});
    IsNeedAkciz27(code, QStringLiteral("1"), kye, dt, QStringLiteral("2024"), rksDefault, 1);
    Account27_01012021(d, g1, im, n40, {}, {}, false, false, kye, 12800, 1, 20000);
    Account28();
    Account29(d, g1, {}, {}, 20000, 12800, 12800, 1, false, false, 0);
    const double kolBRV = IsAvtoUtilSborKod(code)
                              ? GetKolBRVForAvtoUtilSbor(d, code, kye, QStringLiteral("2024"), recycling)
                              : 0;
    Account79AvtoUtilSbor(g1, d, code, 375000, kolBRV, 1, 1500);
    Account_Pp4453_16092019(im, n40, d, 12800, 12800, 1, 1500, 20000, code);
    Account_UP5989_05052020(im, n40, d, 12800, 1, 12800, 20000, 1500, code);
    Account_UP6059_02092020(im, n40, d, 12800, 1, 1500, code);
    if (CheckNeed_Account_PP3693_03052018(im, n40, d, code))
        Account_PP3693_03052018(im, n40, d, 12800, 1, 20000, code);
    Account11(13900, im, 0, trade, QStringLiteral("860"), 375000, d);
    calculation.Commit();
}

// The driver's call of the aggregator, which the calculators above leave out.
void aggregate(const QString& code) {
    CalcContext::TSession calculation(CalcContext::TSession::TEnd::Keep);
    SotFun::FillArrTnvedCodeInfoRec(rgtImp, code, QStringLiteral("ИМ"), QStringLiteral("156"),
                                    QStringLiteral("156"), QStringLiteral("398"), gisTextString);
    calculation.Commit();
}

// The tables the calculators read rows of for an import from a partner outside the free-trade
// zone, resolved once: the import duty and excise tables, and for a vehicle the recycling-fee table.
struct CalculatorTables {
    explicit CalculatorTables(std::span<const TAvtoUtilSborRec> recycling)
        : Duty(TariffTables::ArrRate20()), Excise(TariffTables::ArrRate27()), Recycling(recycling) {}
    // One pass over each for the code.
    long long operator()(const QString& code, bool vehicle) const {
        return bench::ScanRanges(Duty, code) + bench::ScanRanges(Excise, code) +
               (vehicle ? bench::ScanRanges(Recycling, code) : 0);
    }
    std::span<const TRate20Rec> Duty;
    std::span<const Rate27::TRate2727Rec> Excise;
    std::span<const TAvtoUtilSborRec> Recycling;
};

struct Worst {
    const char* What = "";
    double Ratio = 0;
} worst;

template <class Work, class Floor> void measure(const char* what, int runs, Work work, Floor floor) {
    work(0); // tables converted and indexes built before the clock starts
    const bench::Figures f =
        bench::Compare(5, runs / 5, work, [&](int i) { bench::Sink = bench::Sink + floor(i); });
    double total = 0;
    for (const TPay& p : CustVars::GoodPay)
        total += p.Summa;
    std::printf("%-60s %9.1f us per calculation, floor %7.1f us, ratio %.1f\u00d7 (%d runs; sums %.2f)\n",
                what, f.Work * 1000, f.Floor * 1000, f.ratio(), runs, total);
    if (f.ratio() > worst.Ratio)
        worst = {what, f.ratio()};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::ui::ScriptedUi ui;
    TariffTables::ScopedRate20 duty(dutyRows());
    TariffTables::ScopedRate27 excise(exciseRows());
    const std::vector<TAvtoUtilSborRec> recycling = recyclingRows();
    fillActTables();
    const CalculatorTables calculatorRows(recycling);
    std::printf("Tables: duty 10345, excise 1654, recycling fee 370, countries "
                "%zu, fee limits %zu rows\n",
                TariffTables::ArrCountries().size(), TariffTables::ArrRate10Date().size());
    for (const auto& [what, code, kye] :
         {std::tuple{"Full set of payment calculators, vehicle 8703231981", QStringLiteral("8703231981"),
                     1998.0},
          std::tuple{"Full set of payment calculators, plain import 8471300000", QStringLiteral("8471300000"),
                     0.0}})
        measure(
            what, 2000, [&, code = code, kye = kye](int) { calculate(code, kye, recycling); },
            [&, code = code, vehicle = IsAvtoUtilSborKod(code)](int) {
                return calculatorRows(code, vehicle);
            });

    // Every act table filled, the code found in each: the aggregator's share of a calculation.
    const actsbench::SyntheticFill acts = actsbench::FillActTablesToNamedSizes();
    std::printf("Act tables filled: %d (%d rows)\n", acts.Tables, acts.Rows);
    const QString plain = QStringLiteral("8471300000");
    CalcContext::SetDate(SysUtils::EncodeDate(2025, 3, 14)); // as the driver sets it
    const actsbench::MemberTables importActs(rgtImp);
    measure(
        "Whole calculation with the acts, plain import 8471300000", 100,
        [&](int) {
            aggregate(plain);
            calculate(plain, 0, recycling);
        },
        [&](int) { return calculatorRows(plain, false) + importActs.Scan(plain, CustVars::DateOfCalc); });
    std::printf("highest ratio to its floor: %s\n", worst.What);
    bench::PrintRatio(worst.Ratio);
    return 0;
}
