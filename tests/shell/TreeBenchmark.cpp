// Prints how long the tree takes on a holder list of 200,000 lines: loading it and its index
// lists from an encrypted archive, building the top level, parsing every line, and finding a
// goods code near the end of the list. The first paint (loading and the top level) is measured
// against its floor in the same run: reading, inflating and decoding the same lists and splitting
// them into lines, as the program's string lists do. Then 900, 1,800 and 3,600 folders of 100
// documents are opened one at a time, each size against its floor (the rows of the same folders
// made from their holder lines and appended to a list a folder at a time), and the growth from
// size to size is printed with the floor's: opening a folder makes the rows it adds and moves the
// rows below it once, so the time grows with the floor's, a little faster as more rows lie below.
// The last line gives the highest ratio of the first paint and the openings to their floors. Not a
// test: run it by hand and read the figures.

#include "demo/lib/TreeIndexWriter.h"
#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/Passwords.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"
#include "shell/KordoTree.h"
#include "shell/KordoTreeLoader.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <malloc.h>
#include <memory>

namespace {

// Law sections (nine unless told) of 100 folders with 100 documents each, then a nomenclature
// section of 98 groups, 10 positions a group and 112 codes a position.
QStringList syntheticHolder(QString& lastCode, int sections = 9) {
    QStringList h;
    int id = 1;
    for (int s = 0; s < sections; ++s) {
        h << QStringLiteral("1|1||||%1|Раздел %2").arg(id++).arg(s);
        for (int f = 0; f < 100; ++f) {
            h << QStringLiteral("2|1||||%1|Папка %2").arg(id++).arg(f);
            for (int d = 0; d < 100; ++d)
                h << QStringLiteral("3|3|RQ%1.htm|||%2|Документ %3")
                         .arg(id, 6, 10, QLatin1Char('0'))
                         .arg(id)
                         .arg(d),
                    ++id;
        }
    }
    h << QStringLiteral("1|12||||%1|ТН ВЭД").arg(id++);
    for (int g = 1; g <= 98; ++g) {
        const QString group = QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0'));
        h << QStringLiteral("2|4||%1||%2|Группа %1").arg(group).arg(id++);
        for (int p = 0; p < 10; ++p) {
            const QString pos = group + QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
            h << QStringLiteral("3|4||%1||%2|Позиция %1").arg(pos).arg(id++);
            for (int c = 0; c < 112; ++c) {
                lastCode = pos + QStringLiteral("%1").arg(c * 10, 6, 10, QLatin1Char('0'));
                h << QStringLiteral("4|10|RQ000001.htm|%1|796|%2|Код %1").arg(lastCode).arg(id++);
            }
        }
    }
    h << QStringLiteral("1|91||||900|Личная папка");
    return h;
}

QByteArray crlf(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The floor of the first paint: the four lists read from the archive, inflated, decoded and split
// into lines as the program's string lists do it, and held until all are read, as the tree holds
// them; the number of lines.
long long readLists(const QString& path) {
    platform::zip::ZipReader zip;
    zip.setPassword(QByteArray(Passwords::UnZipHtml));
    if (!zip.open(path))
        return 0;
    const struct {
        const char* name;
        TextEncoding encoding;
    } lists[] = {{"Kordo.slf", TextEncoding::Utf8},
                 {"Stv.slf", TextEncoding::Ansi1251},
                 {"Level1.slf", TextEncoding::Ansi1251},
                 {"Idx1.slf", TextEncoding::Ansi1251}};
    TStringList read[std::size(lists)];
    long long lines = 0;
    for (size_t i = 0; i < std::size(lists); ++i) {
        read[i].LoadFromBytes(zip.extract(QString::fromLatin1(lists[i].name)).data, lists[i].encoding);
        lines += read[i].Count();
    }
    return lines;
}

// The archive of a holder list with its index lists; false, said, when it cannot be written.
bool writeArchive(const QStringList& holder, const QString& path) {
    const int sectionStart = static_cast<int>(holder.size()) - 1 - 98 * (1 + 10 * 113) - 1;
    QStringList stv;
    QString error;
    TreeIndexWriter::stv(
        holder, {{"9", "10", TreeIndexWriter::lineNodeId(holder.at(sectionStart))}, {"900", "", 900}}, stv,
        error);
    platform::zip::ZipWriter w;
    w.setPassword(QByteArray(Passwords::UnZipHtml));
    w.addEntry(QStringLiteral("Kordo.slf"),
               crlf(QStringList(holder) << QStringLiteral("1000|1000|1000|1000|1000|1000|1000")));
    w.addEntry(QStringLiteral("Level1.slf"), crlf(TreeIndexWriter::level1(holder)));
    w.addEntry(QStringLiteral("Idx1.slf"), crlf(TreeIndexWriter::idx1(holder)));
    w.addEntry(QStringLiteral("Stv.slf"), crlf(stv));
    if (w.writeTo(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The law sections of a tree opened, its folders still closed: the paint rows of the folders.
QList<int> openSections(KordoTree& tree, int sections) {
    tree.FillSlPaintByHighLevelNode();
    QList<int> folders;
    int row = 0;
    for (int s = 0; s < sections; ++s, ++row) {
        const KordoType::TNodeRec* r = KordoFun::NodeRecOf(tree.SlPaint, row);
        tree.OpenNode(r->HolderNo, row, false, false, KordoType::Expanding, true, r->Level);
        for (int f = 0; f < 100; ++f)
            folders << ++row;
    }
    return folders;
}

// The folders opened one at a time, top to bottom, as double-clicks open them; the rows shown.
long long openFolders(KordoTree& tree, const QList<int>& folders) {
    int added = 0;
    for (int row : folders) {
        const int at = row + added;
        const KordoType::TNodeRec* r = KordoFun::NodeRecOf(tree.SlPaint, at);
        const int before = tree.SlPaint.Count();
        tree.OpenNode(r->HolderNo, at, true, false, KordoType::Expanding, true, r->Level);
        added += tree.SlPaint.Count() - before;
    }
    return tree.SlPaint.Count();
}

// The floor of opening the folders: the rows of their documents made from the holder lines a
// folder at a time, as opening makes them, and each folder's rows put at the end of the shown
// list, where no row after them moves. The list is emptied outside the clock and keeps its room
// from round to round, as the tree's is and does.
long long folderRows(const KordoTree& tree, const QList<int>& folders, TStringList& shown) {
    for (int row : folders) {
        const int holderNo = KordoFun::NodeRecOf(tree.SlPaint, row)->HolderNo;
        TStringList rows;
        for (int i = holderNo + 1; i < tree.SlHolder.Count() && KordoFun::GetNodeLevel(tree.SlHolder[i]) > 2;
             ++i) {
            auto obj = std::make_shared<KordoFun::TNodeRecObject>();
            KordoFun::PrepareSlHolderString(tree.SlHolder[i], obj->Rec);
            obj->Rec.HolderNo = i;
            rows.AddObject(obj->Rec.Text, obj);
        }
        shown.InsertStrings(shown.Count(), std::move(rows));
    }
    return shown.Count();
}

// Every folder of a tree of law sections opened one at a time, and the floor of that. Each side
// closes the folders or frees its rows after its clock, so every round of either side, of any
// size, starts from the same state: no rows shown but those of the closed tree.
class FolderOpening {
public:
    // False, said, when the tree's archive cannot be written.
    bool Load(int sections, const QString& path) {
        QString lastCode;
        if (!writeArchive(syntheticHolder(lastCode, sections), path))
            return false;
        platform::zip::ZipReader zip;
        KordoTreeLoader::OpenDataArchive(zip, path);
        KordoTreeLoader::LoadTreeLists(zip, tree_);
        sections_ = sections;
        folders_ = openSections(tree_, sections);
        return true;
    }
    double Work() {
        const bench::CpuClock clock;
        rows_ = openFolders(tree_, folders_);
        const double ms = clock.ms();
        openSections(tree_, sections_);
        return ms;
    }
    double Floor() {
        const bench::CpuClock clock;
        bench::Sink = bench::Sink + folderRows(tree_, folders_, shown_);
        const double ms = clock.ms();
        shown_.Clear();
        return ms;
    }
    int Folders() const { return static_cast<int>(folders_.size()); }
    long long Rows() const { return rows_; }

private:
    KordoTree tree_;
    int sections_ = 0;
    QList<int> folders_;
    TStringList shown_; // keeps its room from round to round, as the tree's list does
    long long rows_ = 0;
};

} // namespace

int main() {
    // The allocator keeps what it is given back and takes large blocks from its heap as well:
    // had it returned the top of its heap or a large text's own pages to the system, the next
    // round, of either side, would take thousands of page faults, as many times the round's own
    // work, on some rounds and not on others. It merges a freed block when it is freed, so that
    // the side freeing its rows pays for that, not the next side, of another size, that asks for
    // memory.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_MXFAST, 0);
    platform::ui::ScriptedUi ui;
    QString lastCode;
    const QStringList holder = syntheticHolder(lastCode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data.001"));
    if (!writeArchive(holder, path))
        return 1;

    QElapsedTimer t;
    KordoTree tree;
    platform::zip::ZipReader zip;
    t.start();
    KordoTreeLoader::OpenDataArchive(zip, path);
    KordoTreeLoader::LoadTreeLists(zip, tree);
    const qint64 loadMs = t.elapsed();

    t.restart();
    KordoType::TNodeRec r;
    qint64 ids = 0;
    for (int i = 0; i < tree.SlHolder.Count(); ++i)
        ids += KordoFun::PrepareSlHolderString(tree.SlHolder[i], r).NodeID;
    const qint64 parseMs = t.elapsed();

    t.restart();
    tree.FillSlPaintByHighLevelNode();
    const qint64 topMs = t.elapsed();

    t.restart();
    const bool found = tree.FindKodTNVED10FromTree(lastCode, true);
    const qint64 findMs = t.elapsed();

    // The first paint again, against its floor, in alternating rounds (the allocator settles over
    // the first rounds of the floor's large texts; the median of five leaves them out).
    const bench::Figures paint = bench::Compare(
        5, 1,
        [&](int) {
            KordoTree t2;
            platform::zip::ZipReader z2;
            KordoTreeLoader::OpenDataArchive(z2, path);
            KordoTreeLoader::LoadTreeLists(z2, t2);
            t2.FillSlPaintByHighLevelNode();
        },
        [&](int) { bench::Sink = bench::Sink + readLists(path); });

    std::printf("holder lines: %d (checksum %lld), top-level rows: %d, messages: %d\n", tree.SlHolder.Count(),
                ids, tree.SlPaint.Count() ? static_cast<int>(tree.SlLevel1.Count()) : 0,
                static_cast<int>(ui.shown.size()));
    std::printf("load from archive (holder, Stv, Level1, Idx1): %lld ms\n", loadMs);
    std::printf("parse every holder line:                      %lld ms\n", parseMs);
    std::printf("build the top level:                          %lld ms\n", topMs);
    std::printf("find goods code %s near the end:      %lld ms (%s, %d visible rows)\n", qPrintable(lastCode),
                findMs, found ? "found" : "NOT FOUND", tree.SlPaint.Count());
    std::printf("first paint (load and top level), median of 5: %.1f ms\n", paint.Work);
    std::printf("floor, read, inflate, decode and split the lists: %.1f ms\n", paint.Floor);
    std::printf("first paint ratio to its floor: %.2f\u00d7\n", paint.ratio());

    // Folders opened one at a time at 1x, 2x and 4x as many folders, each side of each size once
    // before the clock, then in alternating rounds over all the sizes, so that a change of load
    // falls on every size and side; the median round of each counts.
    FolderOpening sizes[3];
    for (int k = 0; k < 3; ++k)
        if (!sizes[k].Load(9 << k, dir.filePath(QStringLiteral("Open%1.001").arg(k))))
            return 1;
    bench::Rounds rounds[3];
    for (int round = -1; round < 5; ++round)
        for (int k = 0; k < 3; ++k) {
            const double work = sizes[k].Work();
            const double floor = sizes[k].Floor();
            if (round >= 0)
                rounds[k].Work(work), rounds[k].Floor(floor);
        }
    bench::Figures opening[3];
    for (int k = 0; k < 3; ++k) {
        opening[k] = rounds[k].Medians();
        std::printf("%d folders opened one at a time: %.1f ms (%lld rows shown), floor %.1f ms\n",
                    sizes[k].Folders(), opening[k].Work, sizes[k].Rows(), opening[k].Floor);
    }
    std::printf("growth of the opening time: 2x folders %.1f\u00d7, 4x folders %.1f\u00d7 (floor %.1f\u00d7, "
                "%.1f\u00d7)\n",
                opening[1].Work / opening[0].Work, opening[2].Work / opening[0].Work,
                opening[1].Floor / opening[0].Floor, opening[2].Floor / opening[0].Floor);
    double highest = paint.ratio();
    for (int k = 0; k < 3; ++k) {
        std::printf("%d folders opened against their floor: %.1f\u00d7\n", sizes[k].Folders(),
                    opening[k].ratio());
        highest = std::max(highest, opening[k].ratio());
    }
    std::printf("highest ratio of the first paint and the openings to their floors:\n");
    bench::PrintRatio(highest);
    return found ? 0 : 1;
}
