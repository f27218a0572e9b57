// The floor of the act benchmarks names by hand the tables that members' own code reads. A run of
// the aggregator notes every table it reads; the floor must scan exactly those on the same day, so
// that it neither falls behind the engine nor does work the engine does not.

#include "ActsTestSupport.h"

#include "acts/ActAggregator.h"
#include "acts/TableReads.h"
#include "tools/actsbench/SyntheticActTables.h"

#include <QStringList>

#include <string>

using namespace CustType;

namespace {

// The names in a and not in b, joined (as UTF-8, for the failure message).
std::string only(const std::set<QString>& a, const std::set<QString>& b) {
    QStringList out;
    for (const QString& n : a)
        if (!b.count(n))
            out << n;
    return out.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST_F(ActsTest, BenchFloorScansTheTablesARunReads) {
    actsbench::FillActTablesToNamedSizes();
    CustVars::ArrAllSubstCodes = {Chain("8471300000", "8471300001", "8471300002;8471300003", "8471300004")};
    const QString code = QStringLiteral("8471300000");
    const auto run = [&](TRegimType regime) {
        SotFun::GetStringOtherLawInfo(regime, code, QStringLiteral("ИМ"), QStringLiteral("398"),
                                      QStringLiteral("156"), QStringLiteral("762"), gisHtmlString);
    };
    run(rgtAll); // the registry is built outside the trace
    for (const TRegimType regime : {rgtImp, rgtExp, rgtTr, rgtAll}) {
        const actsbench::MemberTables floor(regime);
        for (const char* day :
             {"01.06.2007", "01.06.2012", "01.06.2015", "01.06.2020", "01.06.2025", "01.12.2025"}) {
            CustVars::DateOfCalc = D(day);
            std::set<QString> read;
            {
                const acts::TableReadTrace trace;
                run(regime);
                read = trace.Tables();
            }
            const std::set<QString> scanned = floor.NamesOn(CustVars::DateOfCalc);
            EXPECT_FALSE(read.empty()) << day;
            EXPECT_EQ(only(read, scanned), std::string())
                << "read by the run, not by the floor: regime " << int(regime) << ", " << day;
            EXPECT_EQ(only(scanned, read), std::string())
                << "scanned by the floor, not read by the run: regime " << int(regime) << ", " << day;
        }
    }
}
