// Prints how long the tree check takes to compare two versions of a holder list of 200,000
// lines each, 1,000 lines apart, and to run the whole check over one of them. The comparison is
// measured against its floor in the same run: every line of both lists folded once, a set made of
// each list, and every line of each list probed in the other's set, the least a set difference
// without regard to case must do. Not a test: run it by hand and read the figures.

#include "authoring/TreeCheck.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QElapsedTimer>
#include <QHash>
#include <cstdio>

namespace {

TStringList syntheticHolder(int lines, int changedFrom) {
    TStringList h;
    for (int i = 0; i < lines; ++i) {
        const int level = i % 50 == 0 ? 1 : (i % 10 == 0 ? 2 : 3);
        const QString text = i >= changedFrom && i < changedFrom + 1000
                                 ? QStringLiteral("Изменённый документ %1")
                                 : QStringLiteral("Документ %1");
        h.Add(QStringLiteral("%1|3|RQ%2.htm|||%3|").arg(level).arg(i, 6, 10, QLatin1Char('0')).arg(i + 1) +
              text.arg(i));
    }
    return h;
}

} // namespace

int main() {
    const TStringList previous = syntheticHolder(200000, 100000);
    const TStringList next = syntheticHolder(200000, 150000);

    TreeCheck::VersionDiff d;
    const bench::Figures compare = bench::Compare(
        3, 1, [&](int) { d = TreeCheck::CompareVersions(previous, next); },
        [&](int) { bench::Sink = bench::Sink + bench::FoldedSetDifference(previous, next); });
    std::printf("version comparison of two 200,000-line holder lists, median of 3: %.0f ms (%lld added, %lld "
                "removed)\n",
                compare.Work, static_cast<long long>(d.Added.size()),
                static_cast<long long>(d.Removed.size()));

    QElapsedTimer t;
    const QSet<QString> noFiles;
    const TStringList archive;
    TreeCheck::CheckInput in;
    in.Holder = &next;
    in.CompareLines = true;
    in.Previous = &previous;
    in.Next = &next;
    in.DataFiles = &noFiles;
    in.ArchiveList = &archive;
    t.start();
    const QStringList report = TreeCheck::CheckReport(in);
    std::printf("whole tree check over 200,000 lines with the comparison: %lld ms (%lld report lines)\n",
                static_cast<long long>(t.elapsed()), static_cast<long long>(report.size()));
    std::printf("floor of the comparison, fold once, two sets, probe both ways: %.0f ms\n", compare.Floor);
    bench::PrintRatio(compare.ratio());
    return 0;
}
