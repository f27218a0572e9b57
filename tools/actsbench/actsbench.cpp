// Benchmark of one aggregator run for all regimes with every table of every kind filled, in this
// program only, with synthetic rows up to the row count its data name. Prints the time per run.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "foundation/CustVars.h"
#include "tools/actsbench/SyntheticActTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace CustType;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const actsbench::SyntheticFill fill = actsbench::FillActTablesToNamedSizes();
    const int filled = fill.Tables;
    const int rows = fill.Rows;

    CustVars::DateOfCalc = SysUtils::EncodeDate(2020, 6, 1);
    CustVars::ArrAllSubstCodes = {{QStringLiteral("8471300000"),
                                   QStringLiteral("8471300001"),
                                   QStringLiteral("8471300002;8471300003"),
                                   QStringLiteral("8471300004"),
                                   {}}};
    // One run first, so the registry is built before the clock starts.
    SotFun::GetStringOtherLawInfo(rgtAll, QStringLiteral("8471300000"), QStringLiteral("ИМ"), {}, {}, {},
                                  gisHtmlString);
    const int runs = 20;
    QElapsedTimer timer;
    timer.start();
    std::size_t records = 0;
    for (int i = 0; i < runs; ++i) {
        SotFun::GetStringOtherLawInfo(rgtAll, QStringLiteral("8471300000"), QStringLiteral("ИМ"),
                                      QStringLiteral("398"), QStringLiteral("156"), QStringLiteral("762"),
                                      gisHtmlString);
        records = CustVars::ArrTnvedCodeInfoRec.size();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / runs;
    QTextStream(stdout) << "tables filled: " << filled << " of " << acts::AllTables().size()
                        << ", rows: " << rows << ", members: " << acts::AllMembers().size()
                        << ", records per run: " << records
                        << "\naggregator run, all regimes: " << QString::number(ms, 'f', 3) << " ms\n";
    return 0;
}
