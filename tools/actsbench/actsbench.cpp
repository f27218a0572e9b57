// Benchmark of one aggregator run for all regimes with every table of every kind filled, in this
// program only, with synthetic rows up to the row count its data name. Prints the time per run,
// the time of its floor measured in the same run, and last the ratio of the two. The floor is what
// a run cannot do without: one pass with the engine's row test over each table the run must read
// on its day (the tables that the lists' member descriptors name and the tables that members with
// code of their own read on every run: own lists, consumer goods, free-zone rows, each only inside
// its member's window, resolved before the clock), and its outputs written once: the run's text
// and its act records, copied from a run made before the clock.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "foundation/CalcContext.h"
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

    CalcContext::SetDate(SysUtils::EncodeDate(2020, 6, 1));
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
        CalcContext::TSession calculation(CalcContext::TSession::TEnd::Keep);
        const QString text =
            SotFun::GetStringOtherLawInfo(rgtAll, code, QStringLiteral("ИМ"), QStringLiteral("398"),
                                          QStringLiteral("156"), QStringLiteral("762"), gisHtmlString);
        records = CustVars::ArrTnvedCodeInfoRec.size();
        length = text.size();
        calculation.Commit();
    };
    const actsbench::MemberTables read(rgtAll);
    const auto scan = [&](int) { bench::Sink = bench::Sink + read.Scan(code, CustVars::DateOfCalc); };
    const QString madeText =
        SotFun::GetStringOtherLawInfo(rgtAll, code, QStringLiteral("ИМ"), QStringLiteral("398"),
                                      QStringLiteral("156"), QStringLiteral("762"), gisHtmlString);
    const std::vector<TTnvedCodeInfoRec> madeActs = CustVars::ArrTnvedCodeInfoRec;
    const auto write = [&](int) {
        QString text(madeText.size(), Qt::Uninitialized);
        std::copy_n(madeText.constData(), madeText.size(), text.data());
        const std::vector<TTnvedCodeInfoRec> acts = madeActs;
        bench::Sink = bench::Sink + text.size() + qsizetype(acts.size());
    };
    const auto floor = [&](int i) {
        scan(i);
        write(i);
    };
    const int rounds = 31;
    const bench::Figures f = bench::Compare(rounds, 20, run, floor);
    const bench::Figures parts = bench::Compare(rounds, 20, scan, write);

    std::printf(
        "tables filled: %d of %zu, rows: %d (%d× the named rows), members: %zu, records per run: %zu, text: "
        "%lld characters\n",
        fill.Tables, acts::AllTables().size(), fill.Rows, scale, acts::AllMembers().size(), records,
        static_cast<long long>(length));
    std::printf("aggregator run, all regimes:          %.3f ms\n", f.Work);
    std::printf(
        "floor: %.3f ms, of which one pass over the %d tables read on the day (%lld rows) %.3f ms, and "
        "the run's text and %zu records written once %.3f ms\n",
        f.Floor, read.TablesOn(CustVars::DateOfCalc), read.RowsOn(CustVars::DateOfCalc), parts.Work,
        madeActs.size(), parts.Floor);
    bench::PrintRatio(f.ratio());
    return 0;
}
