// Benchmark of one aggregator run for all regimes with every table of every kind filled, in this
// program only, with synthetic rows up to the row count its data name. Prints the time per run,
// the time of its floor measured in the same run (one pass with the engine's row test over each
// table that a member of the regimes' lists names, the tables resolved before the clock), and the
// ratio of the two.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "foundation/CustVars.h"
#include "tools/actsbench/SyntheticActTables.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QCoreApplication>

#include <cstdio>

using namespace CustType;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const actsbench::SyntheticFill fill = actsbench::FillActTablesToNamedSizes();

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
        "tables filled: %d of %zu, rows: %d, members: %zu, records per run: %zu, text: %lld characters\n",
        fill.Tables, acts::AllTables().size(), fill.Rows, acts::AllMembers().size(), records,
        static_cast<long long>(length));
    std::printf("aggregator run, all regimes:          %.3f ms\n", f.Work);
    std::printf("floor, one pass over the %d member tables (%lld rows): %.3f ms\n", read.Tables(),
                read.Rows(), f.Floor);
    bench::PrintRatio(f.ratio());
    return 0;
}
