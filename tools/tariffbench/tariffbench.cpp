// Prints how long the lookups by document, the rate getters and the fee getters take over the
// import-duty, export-duty and excise tables filled to their full sizes with synthetic rows of this
// program (never tariff data), and one run of the legal-act aggregator with the substitution chain
// service over correspondence tables of their full sizes. Every getter that reads tables is
// measured against its floor in the same run: one pass with the engine's row test over the rows it
// reads for the code asked about (a lookup by document stops at the second row holding the code on
// the day, the rows' days read before the clock), or the hash lookups of the chain where the program
// answers from a hash, the tables and indexes resolved before the clock. The codes asked are made
// before the clock too, so that neither side times the making of its argument. A round is some ten
// milliseconds of calls, eleven rounds a side. The aggregator runs over the built-in
// act tables, whose few rows leave its builders' fixed cost, and is timed only (actsbench measures
// it against its floor). The last line gives the highest ratio of a call to its floor.

#include "acts/ActAggregator.h"
#include "acts/SubstChain.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tariff/TariffTables.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/rates/CalcPayFee.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/CustFunRates.h"
#include "tools/actsbench/SyntheticActTables.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <limits>
#include <vector>

using namespace CustType;

namespace {

QString code(int i) {
    return QStringLiteral("%1").arg(1000000000LL + qint64(i) * 86413 % 8999999999LL, 10, 10,
                                    QLatin1Char('0'));
}

// A call without a floor of rows: its time only, and why.
template <class F> void measure(const char* what, int calls, F f, const char* why = "reads no table") {
    f(0); // what is built on first use is built before the clock starts
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        f(i);
    const double us = double(t.nsecsElapsed()) / 1000.0 / calls;
    std::printf("%-55s %8.1f us per call (%d calls; %s)\n", what, us, calls, why);
}

// The codes asked by the i-th call of a side: code(i * step), made before the clock.
std::vector<QString> codes(int n, int step) {
    std::vector<QString> v;
    v.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        v.push_back(code(i * step));
    return v;
}

// A row's days as a lookup by document reads them: no start date, or an end date that is not a
// date, and the row holds on no day; no end date, and it holds from its start on.
struct RowDays {
    double From = std::numeric_limits<double>::infinity();
    double To = -std::numeric_limits<double>::infinity();
};
template <class Rows> std::vector<RowDays> daysOf(const Rows& rows) {
    std::vector<RowDays> days;
    days.reserve(rows.size());
    for (const auto& r : rows) {
        RowDays d;
        TDateTime s = 0;
        TDateTime e = std::numeric_limits<double>::infinity();
        if (SysUtils::TryStrToDate(r.SDate, s) &&
            (SysUtils::Trim(r.EDate).isEmpty() || SysUtils::TryStrToDate(r.EDate, e)))
            d = {s, e};
        days.push_back(d);
    }
    return days;
}

// The floor of a lookup by document: one pass with the engine's row test that stops at the second
// row holding the code on the day.
template <class Rows>
long long firstTwoOnDay(const Rows& rows, const std::vector<RowDays>& days, QStringView code, double day) {
    long long taken = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (bench::Holds(rows[i], code) && days[i].From <= day && day <= days[i].To && ++taken == 2)
            break;
    return taken;
}

struct Worst {
    QString What;
    double Ratio = 0;
} worst;

// A call that reads tables, against its floor: eleven rounds of `runs` calls a side.
template <class F, class Floor> void measure(const char* what, int runs, F f, Floor floor) {
    const auto sink = [&](int i) { bench::Sink = bench::Sink + floor(i); };
    const bench::Figures b = bench::Compare(11, runs, f, sink);
    std::printf("%-55s %8.1f us per call, floor %8.1f us, ratio %.1f\u00d7\n", what, b.Work * 1000,
                b.Floor * 1000, b.ratio());
    if (b.ratio() > worst.Ratio)
        worst = {QString::fromUtf8(what), b.ratio()};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::ui::ScriptedUi ui;
    std::vector<TRate20Rec> duty(10345);
    for (int i = 0; i < int(duty.size()); ++i) {
        TRate20Rec& r = duty[std::size_t(i)];
        r.MinKod = code(i).left(6);
        r.MaxKod = r.MinKod + QStringLiteral("9999");
        r.SDate = i % 3 ? QStringLiteral("01.01.2019") : QStringLiteral("01.06.2025");
        r.EDate = i % 4 ? QString() : QStringLiteral("31.12.2030");
        r.ProcRate = i % 30;
        r.KindRate = i % 3;
        r.EkoRate = i % 2;
    }
    std::vector<Rate27::TRate2727Rec> excise(1654);
    for (int i = 0; i < int(excise.size()); ++i) {
        Rate27::TRate2727Rec& r = excise[std::size_t(i)];
        r.MinKod = code(i * 7).left(4);
        r.MaxKod = r.MinKod + QStringLiteral("999999");
        r.SDate = QStringLiteral("01.01.2020");
        r.EDate = i % 5 ? QString() : QStringLiteral("31.12.2026");
        r.ProcRate = i % 20;
        r.EkoVal = i % 2 ? QStringLiteral("840") : QStringLiteral("860");
    }
    TRate20ByDocRec r20;
    TRate27ByDocRec r27;
    const QString onDate = QStringLiteral("15.09.2025");
    const double day = SysUtils::EncodeDate(2025, 9, 15);
    const std::vector<RowDays> dutyDays = daysOf(duty);
    const std::vector<RowDays> exciseDays = daysOf(excise);
    const std::vector<QString> slow = codes(300, 13); // asked of the 10345-row table
    const std::vector<QString> fast = codes(4000, 13);
    measure(
        "GetRate20ByDoc over 10345 rows (hit or miss)", int(slow.size()),
        [&](int i) { CustFun::GetRate20ByDoc(slow[std::size_t(i)], onDate, r20, duty); },
        [&](int i) { return firstTwoOnDay(duty, dutyDays, slow[std::size_t(i)], day); });
    measure(
        "GetRate27ByDoc over 1654 rows (hit or miss)", int(fast.size()),
        [&](int i) { CustFun::GetRate27ByDoc(fast[std::size_t(i)], onDate, r27, excise); },
        [&](int i) { return firstTwoOnDay(excise, exciseDays, fast[std::size_t(i)], day); });
    measure("GetRate10_01012000", 20000, [&](int i) {
        CalcPay::GetRate10_01012000(QStringLiteral("ИМ40"), code(i), false, false, false, false,
                                    QStringLiteral("15.05.2015"));
    });
    measure("GetRate10_01012021", 20000, [&](int i) {
        CalcPay::GetRate10_01012021(QStringLiteral("ИМ40"), code(i), i * 37.5, false, 0, false, false,
                                    SysUtils::EncodeDate(2025, 6, 1), false);
    });
    measure("GetBase10_01012000", 20000,
            [&](int i) { CalcPay::GetBase10_01012000(i, 12500, 1, 100, false, false, false); });

    // The rate getters over the same tables, installed in place of the built-in ones.
    std::vector<TRate25Rec> export25(112);
    for (int i = 0; i < int(export25.size()); ++i) {
        TRate25Rec& r = export25[std::size_t(i)];
        r.MinKod = code(i * 31).left(4);
        r.MaxKod = r.MinKod + QStringLiteral("999999");
        r.SDate = QStringLiteral("01.01.2020");
        r.EDate = QStringLiteral("31.12.2030");
        r.ProcRate = i % 10;
    }
    {
        TariffTables::ScopedRate20 d(duty);
        TariffTables::ScopedRate25 e(export25);
        TariffTables::ScopedRate27 x(excise);
        double rate = 0, lrate = 0, eko = 0;
        bool ztl = false, zero = false;
        QString unit;
        int kind = 0;
        const std::vector<QString> many = codes(30000, 13);
        measure(
            "CalcPay.GetRate20 over 10345 rows", int(slow.size()),
            [&](int i) {
                CalcPay::GetRate20(slow[std::size_t(i)], onDate, QString(), CustType::rksDefault, 0, false,
                                   QStringLiteral("1"), rate, lrate, ztl, eko, unit, kind, zero);
            },
            [&](int i) { return bench::ScanRanges(TariffTables::ArrRate20(), slow[std::size_t(i)]); });
        measure(
            "CalcPay.GetRate25 over 112 rows", int(many.size()),
            [&](int i) {
                CalcPay::GetRate25(day, QStringLiteral("1"), many[std::size_t(i)], CustType::rksDefault, rate,
                                   eko, unit, kind);
            },
            [&](int i) { return bench::ScanRanges(TariffTables::ArrRate25(), many[std::size_t(i)]); });
        measure(
            "CalcPay.GetRate27 over 1654 rows", int(fast.size()),
            [&](int i) {
                CalcPay::GetRate27(fast[std::size_t(i)], QStringLiteral("1"), 1500, onDate, QString(),
                                   CustType::rksDefault, 0);
            },
            [&](int i) { return bench::ScanRanges(TariffTables::ArrRate27(), fast[std::size_t(i)]); });
    }

    // One aggregator run over the built-in act tables, for a code with a chain through every edition.
    const auto pairs = [](int n, int span) {
        std::vector<TSubstTnvedCodeRec> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            v[std::size_t(i)] = {code(i / span), code(i * 7 + 1)};
        return v;
    };
    TariffTables::ScopedSubst subst(pairs(1072, 2), pairs(4418, 3), pairs(2325, 2));
    CustFun::InstallSubstChainService();
    CalcContext::SetDate(SysUtils::EncodeDate(2025, 9, 15));
    const QString chained = code(0);
    const bench::CodeIndex i2025 = bench::IndexNewCodes(TariffTables::ArrSubstTnvedCode_2022_2025());
    const bench::CodeIndex i2022 = bench::IndexNewCodes(TariffTables::ArrSubstTnvedCode_2017_2022());
    const bench::CodeIndex i2017 = bench::IndexNewCodes(TariffTables::ArrPKM1042_30122017());
    const std::vector<QString> chainCodes = codes(600, 1);
    measure(
        "CustFun.BuildSubstChain over 1072/4418/2325 rows", 30000,
        [&](int i) { CustFun::BuildSubstChain(chainCodes[std::size_t(i % 600)]); },
        [&](int i) { return bench::ChainLookups(i2025, i2022, i2017, chainCodes[std::size_t(i % 600)]); });
    const auto aggregate = [&](int) {
        CalcContext::TSession calculation(CalcContext::TSession::TEnd::Keep);
        SotFun::GetStringOtherLawInfo(CustType::rgtImp, chained, QStringLiteral("ИМ"), QStringLiteral("643"),
                                      QStringLiteral("643"), QStringLiteral("643"), CustType::gisHtmlString);
        calculation.Commit();
    };
    // The built-in act tables hold only a few rows each, so the aggregator's time here is the fixed
    // cost of its builders, which no floor of rows measures; actsbench times it against its floor
    // with every table at its named size.
    constexpr const char* fixedCost = "built-in act tables: the builders' fixed cost, see actsbench";
    measure("GetStringOtherLawInfo with the chain service", 20, aggregate, fixedCost);
    acts::SetSubstChainService({});
    measure("GetStringOtherLawInfo without a chain", 20, aggregate, fixedCost);
    std::printf("highest ratio to its floor: %s\n", qPrintable(worst.What));
    bench::PrintRatio(worst.Ratio);
    return 0;
}
