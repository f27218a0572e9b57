// Benchmark of one aggregator run for all regimes with every table of every kind filled, in this
// program only, with synthetic rows up to the row count its data name. Prints the time per run,
// the time of its floor measured in the same run, and last the ratio of the two. The floor makes
// one pass with the engine's row test over each table the run must read on its day: the tables
// that the lists' member descriptors name and the tables that members with code of their own read
// on every run (own lists, consumer goods, free-zone rows), each only inside its member's window,
// resolved before the clock.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "foundation/CustVars.h"
#include "tools/actsbench/SyntheticActTables.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace CustType;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // --scale N fills every table with N times the rows its data name.
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--scale"));
    const int scale = at >= 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : 1;
    const actsbench::SyntheticFill fill = actsbench::FillActTablesToNamedSizes(scale);

    CustVars::DateOfCalc = SysUtils::EncodeDate(2020, 6, 1);
    CustVars::ArrAllSubstCodes = {{QStringLiteral("8471300000"),
                                   QStringLiteral("8471300001"),
                                   QStringLiteral("8471300002;8471300003"),
                                   QStringLiteral("8471300004"),
                                   {}}};
    const QString code = QStringLiteral("8471300000");
    // One run first, so the registry is built before the clock starts.
    SotFun::GetStringOtherLawInfo(rgtAll, code, QStringLiteral("ИМ"), {}, {}, {}, gisHtmlString);
    std::size_t records = 0;
    qsizetype length = 0;
    const auto run = [&](int) {
        const QString text =
            SotFun::GetStringOtherLawInfo(rgtAll, code, QStringLiteral("ИМ"), QStringLiteral("398"),
                                          QStringLiteral("156"), QStringLiteral("762"), gisHtmlString);
        records = CustVars::ArrTnvedCodeInfoRec.size();
        length = text.size();
    };
    const actsbench::MemberTables read(rgtAll);
    const auto floor = [&](int) { bench::Sink = bench::Sink + read.Scan(code, CustVars::DateOfCalc); };
    const bench::Figures f = bench::Compare(7, 20, run, floor);

    std::printf(
        "tables filled: %d of %zu, rows: %d (%d× the named rows), members: %zu, records per run: %zu, text: "
        "%lld characters\n",
        fill.Tables, acts::AllTables().size(), fill.Rows, scale, acts::AllMembers().size(), records,
        static_cast<long long>(length));
    std::printf("aggregator run, all regimes:          %.3f ms\n", f.Work);
    std::printf("floor, one pass over the %d tables read on the day (%lld rows): %.3f ms\n",
                read.TablesOn(CustVars::DateOfCalc), read.RowsOn(CustVars::DateOfCalc), f.Floor);
    bench::PrintRatio(f.ratio());
    return 0;
}
