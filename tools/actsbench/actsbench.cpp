// Benchmark of one aggregator run for all regimes with every act table filled, in this program
// only, with synthetic rows up to the row count its act names. Prints the time per run.

#include "acts/ActAggregator.h"
#include "acts/ActData.h"
#include "foundation/CustVars.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <deque>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using namespace CustType;

    // Synthetic rows: ten-digit ranges spread over the chapters, open-ended, every tenth row with a
    // note, so that most rows are rejected on the code and a few on the date.
    std::deque<std::vector<TDDMinMaxKodePrimRec>> dated;
    std::deque<std::vector<TDDMinMaxKodePrimFlagRec>> flagged;
    std::vector<TPotrTovRec> potr;
    int rows = 0;
    for (const acts::TableInfo& t : acts::AllTables()) {
        // The first row of every table holds the code asked about, so every builder finds its act.
        const auto code = [](int i) {
            return i == 0 ? QStringLiteral("8471")
                          : QStringLiteral("%1").arg((i * 7919) % 9700 + 100, 4, 10, QLatin1Char('0'));
        };
        if (t.Kind == acts::TableKind::Dated) {
            auto& v = dated.emplace_back();
            for (int i = 0; i < t.NamedRows; ++i)
                v.push_back({QStringLiteral("01.01.2018"), QStringLiteral("01.01.2100"), code(i),
                             code(i) + QStringLiteral("999999"),
                             i % 10 == 0 ? QStringLiteral("примечание") : QString()});
            acts::ReplaceTableRows(t.Name, v);
        } else if (t.Kind == acts::TableKind::Flag) {
            auto& v = flagged.emplace_back();
            for (int i = 0; i < t.NamedRows; ++i)
                v.push_back({QStringLiteral("01.01.2018"),
                             QStringLiteral("01.01.2100"),
                             code(i),
                             code(i) + QStringLiteral("999999"),
                             {},
                             QStringLiteral("*")});
            acts::ReplaceFlagTableRows(t.Name, v);
        } else {
            for (int i = 0; i < t.NamedRows; ++i) {
                TPotrTovRec r;
                r.MinKod = code(i);
                r.MaxKod = code(i) + QStringLiteral("999999");
                r.SDate = QStringLiteral("01.08.2008");
                r.EDate = QStringLiteral("31.01.2100");
                r.Rate = 20;
                potr.push_back(r);
            }
            acts::ReplacePotrTovRows(potr);
        }
        rows += t.NamedRows;
    }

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
    QTextStream(stdout) << "tables: " << acts::AllTables().size() << ", rows: " << rows
                        << ", records per run: " << records
                        << "\naggregator run, all regimes: " << QString::number(ms, 'f', 3) << " ms\n";
    return 0;
}
