// Benchmark of one full refill of the goods card (code chain, act aggregator, earlier-edition code,
// every payment line, licence, certificate and other features) with the act tables, the rate tables
// and the code correspondences filled, in this program only, with synthetic rows up to the row
// count their data name. Prints the time per refill (one frame is 16 ms), the time of its floor
// measured in the same run and the ratio. The floor does what a refill of the same regime must: one
// pass with the engine's row test over each act table the regime's lists read on the day (named by
// a member or read by a member's own code, inside the member's window) and over the rate tables of
// its lines (import duty and excise, or export duty: the export card's excise line reads no table),
// and the hash lookups of the code's substitution chain, tables and indexes resolved before the
// clock; and it writes once what a refill hands back, the regime's act list and the card's lines,
// copied from a refill made before the clock. 31 rounds of some ten milliseconds of refills a side, so
// that the clock's grain, one interruption or a few slow rounds move neither median.

#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"
#include "tables/Tables.h"
#include "tariff/TariffTables.h"
#include "tariff/codes/CustFunSubst.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/GoodInfoCard.h"
#include "tools/actsbench/SyntheticActTables.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QCoreApplication>

#include <cstdio>
#include <span>

using namespace CustType;

namespace {

const QString Asked = QStringLiteral("8471300000");

template <class Row> int namedRows(const tables::Table<Row>& table, int fallback) {
    for (const TariffTables::TableInfo& t : TariffTables::AllTables())
        if (t.Name == table.Name)
            return t.Named;
    return fallback;
}

// Ten-digit codes spread over the chapters; row 0 is the code asked about.
QString code(int i) {
    if (i == 0)
        return Asked;
    return QStringLiteral("%1").arg(1000000000LL + qint64(i) * 86413 % 8999999999LL, 10, 10,
                                    QLatin1Char('0'));
}

std::vector<TRate20Rec> duty(int n) {
    std::vector<TRate20Rec> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        TRate20Rec& r = rows[std::size_t(i)];
        r.MinKod = code(i).left(i == 0 ? 4 : 8);
        r.MaxKod = r.MinKod + QString(10 - r.MinKod.size(), QLatin1Char('9'));
        r.SDate = QStringLiteral("01.01.2023");
        r.ProcRate = i % 30;
        r.KindRate = i % 3;
        r.EkoRate = i % 2;
    }
    return rows;
}

std::vector<TRate25Rec> exportDuty(int n) {
    std::vector<TRate25Rec> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        TRate25Rec& r = rows[std::size_t(i)];
        r.MinKod = code(i).left(6);
        r.MaxKod = r.MinKod + QStringLiteral("9999");
        r.SDate = QStringLiteral("01.01.2023");
        r.EDate = QStringLiteral("01.01.2100");
        r.ProcRate = 10;
    }
    return rows;
}

std::vector<Rate27::TRate2727Rec> excise(int n) {
    std::vector<Rate27::TRate2727Rec> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Rate27::TRate2727Rec& r = rows[std::size_t(i)];
        r.MinKod = code(i).left(4);
        r.MaxKod = r.MinKod + QStringLiteral("999999");
        r.SDate = QStringLiteral("01.01.2021");
        r.ProcRate = i % 20;
        r.EkoVal = QStringLiteral("840");
    }
    return rows;
}

// Pairs of a newer and an earlier code; the code asked about has one 2022 code, three 2017 codes
// and two 2012 codes.
std::vector<TSubstTnvedCodeRec> correspondences(int n, const QString& first, const QStringList& firstPrev) {
    std::vector<TSubstTnvedCodeRec> rows;
    for (const QString& p : firstPrev)
        rows.push_back({first, p});
    for (int i = int(rows.size()); i < n; ++i)
        rows.push_back({code(i), code(i + 1)});
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::ui::ScriptedUi ui;
    TariffDialogs::ScriptedTariffDialogs dialogs;
    CustFun::InstallSubstChainService();
    const actsbench::SyntheticFill acts = actsbench::FillActTablesToNamedSizes();
    const int n20 = namedRows(tables::Rate20::ArrRate20, 10345);
    const int n25 = namedRows(tables::Rate25::ArrRate25, 100);
    const int n27 = namedRows(tables::Rate27::ArrRate27, 1654);
    const int n2025 = namedRows(tables::Pkm349_04062025_2025_2022::ArrSubstTnvedCode_2022_2025, 1072);
    const int n2022 = namedRows(tables::ArrPkm733_31122022::ArrSubstTnvedCode_2017_2022, 4418);
    const int n2017 = namedRows(tables::ArrPkm1042::ArrPKM1042_30122017, 2325);
    TariffTables::ScopedRate20 r20(duty(n20));
    TariffTables::ScopedRate25 r25(exportDuty(n25));
    TariffTables::ScopedRate27 r27(excise(n27));
    const QString c2022 = QStringLiteral("8471300001");
    TariffTables::ScopedSubst subst(
        correspondences(n2025, Asked, {c2022}),
        correspondences(
            n2022, c2022,
            {QStringLiteral("8471300002"), QStringLiteral("8471300003"), QStringLiteral("8471300005")}),
        correspondences(n2017, QStringLiteral("8471300002"),
                        {QStringLiteral("8471300004"), QStringLiteral("8471300006")}));

    GoodInfo::TGoodInfoQuery q;
    q.Code = Asked;
    q.Date = SysUtils::EncodeDate(2025, 6, 1);
    q.TradeKod = QStringLiteral("398");
    q.OrKod = QStringLiteral("156");
    q.SendKod = QStringLiteral("762");
    GoodInfo::TGoodInfoLines lines;
    // A refill of each regime first, so the act registry and the correspondence index are built
    // before the clock starts; what they hand back is what the floor writes.
    std::vector<TTnvedCodeInfoRec> madeActs[2];
    GoodInfo::TGoodInfoLines madeLines[2];
    for (const bool exportRegime : {true, false}) {
        q.Export = exportRegime;
        GoodInfo::FillGoodInfo(q, lines);
        madeActs[exportRegime] = CustVars::ArrTnvedCodeInfoRec;
        madeLines[exportRegime] = lines;
    }
    bool ok = true;
    int refills = 0;
    const auto refill = [&](int) {
        q.Export = refills++ % 2 == 1;
        ok = GoodInfo::FillGoodInfo(q, lines) && ok;
    };
    namespace T = TariffTables;
    const actsbench::MemberTables importActs(rgtImp);
    const actsbench::MemberTables exportActs(rgtExp);
    const std::span<const TRate20Rec> importDuty = T::ArrRate20();
    const std::span<const TRate25Rec> exportDuty = T::ArrRate25();
    const std::span<const Rate27::TRate2727Rec> exciseDuty = T::ArrRate27();
    const bench::CodeIndex i2025 = bench::IndexNewCodes(T::ArrSubstTnvedCode_2022_2025());
    const bench::CodeIndex i2022 = bench::IndexNewCodes(T::ArrSubstTnvedCode_2017_2022());
    const bench::CodeIndex i2017 = bench::IndexNewCodes(T::ArrPKM1042_30122017());
    const auto scan = [&](bool exportRegime) {
        long long n = (exportRegime ? exportActs : importActs).Scan(Asked, q.Date);
        n += exportRegime ? bench::ScanRanges(exportDuty, Asked)
                          : bench::ScanRanges(importDuty, Asked) + bench::ScanRanges(exciseDuty, Asked);
        n += bench::ChainLookups(i2025, i2022, i2017, Asked);
        bench::Sink = bench::Sink + n;
    };
    const auto write = [&](bool exportRegime) {
        const std::vector<TTnvedCodeInfoRec> acts = madeActs[exportRegime];
        const GoodInfo::TGoodInfoLines written = madeLines[exportRegime];
        bench::Sink = bench::Sink + qsizetype(acts.size()) + written.edPay20Info.size();
    };
    int floors = 0;
    const auto floor = [&](int) {
        const bool exportRegime = floors++ % 2 == 1;
        scan(exportRegime);
        write(exportRegime);
    };
    const int rounds = 31;
    const int runs = 40;
    const bench::Figures f = bench::Compare(rounds, runs, refill, floor);
    int scans = 0;
    int writes = 0;
    const bench::Figures parts = bench::Compare(
        rounds, runs, [&](int) { scan(scans++ % 2 == 1); }, [&](int) { write(writes++ % 2 == 1); });
    std::printf(
        "act tables filled: %d (%d rows); import duty %d, export duty %d, excise %d rows; correspondences "
        "%d, %d, %d rows; act records per refill: %zu%s\n",
        acts.Tables, acts.Rows, n20, n25, n27, n2025, n2022, n2017, CustVars::ArrTnvedCodeInfoRec.size(),
        ok ? "" : "; a refill failed");
    std::printf("one card refill (import and export alternately): %.3f ms (one frame: 16 ms)\n", f.Work);
    std::printf("floor: %.3f ms, of which the regime's member tables and rate tables scanned and the chain "
                "looked up %.3f ms, and the act list (%zu import, %zu export records) and the lines written "
                "once %.3f ms\n",
                f.Floor, parts.Work, madeActs[false].size(), madeActs[true].size(), parts.Floor);
    bench::PrintRatio(f.ratio());
    return ok ? 0 : 1;
}
