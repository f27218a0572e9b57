/*
 * Feeds small hand-written holder lists to the tree check, its list reports and the outline
 * helpers, and compares the exact text or indexes that come back. A holder line is text split by
 * '|' into level, kind, file name, two codes, identifier and text. CheckInput takes the lists by
 * address, so they must outlive the CheckReport call that reads them. The report is one flat list
 * of strings, and most checks on it cut out a section by its header line.
 */
#include "authoring/TreeCheck.h"
#include "authoring/HolderOutline.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestLists.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using TestLists::listOf;

namespace {

// The closing line of a section. The length matters here because the report is searched for the
// whole string; the missing-files list uses 57 dots instead.
const QString Dots61 = QString(61, QLatin1Char('.'));

// The lines of the report between a header and the next closing line of dots.
QStringList section(const QStringList& report, const QString& header) {
    // The match is on the whole line, so the header must include its trailing dots.
    const qsizetype at = report.indexOf(header);
    // A marker instead of an empty list: a section may rightly be empty, as for the sound tree
    // below, and a misspelt header must not pass for that.
    if (at < 0)
        return {QStringLiteral("<no header>")};
    QStringList out;
    // Six dots at the start are enough to stop, whatever the length of the line. Without a closing
    // line the section runs to the end of the report.
    for (qsizetype i = at + 1; i < report.size() && !report.at(i).startsWith(QStringLiteral("......")); ++i)
        out << report.at(i);
    return out;
}

} // namespace

// One line may break several rules: "0|0||||x|" gives three findings in the level, kind and text
// section and one more in the identifier section. Findings follow the order of the list, and for
// one line the order is text, level, kind.
TEST(TreeCheck, LineChecksReportEachFindingInOrder) {
    const TStringList holder = listOf({
        "1|1||||1|Root",
        "3|3|a.htm|||2|Too deep", // level jumps by two
        "2|1||||3|Folder",
        "2|1||||4|Folder again",  // two folders at one level
        "3|1||||5|Deeper folder", // a deeper folder is fine
        "0|0||||x|",              // no text, level, kind, identifier
        "1|3|b.htm|||6",          // five separators: the whole line is the text
        "1|95||||7|Personal",     // personal-folder kind
    });
    TreeCheck::CheckInput in;
    in.Holder = &holder;
    QList<int> progress;
    in.Progress = [&](int p) { progress << p; };
    const QStringList report = TreeCheck::CheckReport(in);

    EXPECT_EQ(section(report, "Проверка на количество разделителей в узле..."),
              QStringList{"5 разделителей ... 1|3|b.htm|||6"});
    // The line with five separators is absent here because its whole text counts as node text; it
    // shows up under separators and identifiers instead.
    EXPECT_EQ(section(report, "Проверка узлов без уровня, типа и текста..."),
              (QStringList{" Нет текста в узле ... 0|0||||x|", " Сомнительный уровня узла ... 0|0||||x|",
                           " Сомнительный тип узла ... 0|0||||x|",
                           " Сомнительный тип узла ... 1|95||||7|Personal"}));
    // Level 3 after level 1 is reported since 3 > 1 + 1. Two folders in a row are reported only at
    // the same level, so "Deeper folder" at 3 after a folder at 2 is not.
    EXPECT_EQ(section(report, "Проверка следования уровней узлов..."),
              (QStringList{"Уровень следующего узла больше, чем на единицу уровня предыдущего узла ... "
                           "3|3|a.htm|||2|Too deep",
                           "Папки следуют друг за другом ... 2|1||||4|Folder again"}));
    EXPECT_EQ(section(report, "Проверка на наличие идентификатора в узле..."),
              (QStringList{" неверный ID узла ... 0|0||||x|", " неверный ID узла ... 1|3|b.htm|||6"}));
    // Without version files, and without an archive list.
    EXPECT_EQ(section(report, "Сравнение предыдущей и новой версий дерева..."),
              QStringList{"Не выбраны файлы предыдущей и последующей версий дерева!"});
    // If the header were absent, indexOf would give -1 and the first report line would be
    // compared, which fails the test without reading out of range.
    EXPECT_EQ(report.at(report.indexOf("Проверка на наличие терминальной строки в дереве...") + 1),
              "Нет завершающей строки в дереве ...");
    EXPECT_EQ(report.last(), Dots61);
    // Each section closes with the dots and an empty line; the bar goes back to 0.
    EXPECT_EQ(report.count(Dots61), 6);
    EXPECT_EQ(progress.last(), 0);
    // Eight lines have indexes 0 to 7, and the last index must be reported exactly four times.
    EXPECT_EQ(progress.count(7), 4);
}

TEST(TreeCheck, EachLineMustFitUnderTheLineBeforeIt) {
    const QString deeper =
        QStringLiteral("Уровень следующего узла больше, чем на единицу уровня предыдущего узла ... ");
    // A first line at level 2 is reported as if level 0 stood before it: 2 > 0 + 1. In the second
    // case "Child" at 2 after a level 2 document fits, while "Deep" at 3 directly after "Folder"
    // at 1 does not.
    const struct {
        const char* what;
        QStringList lines;
        QStringList found;
    } cases[] = {
        // A document moved above its folder, the first line of the list.
        {"a child before every top-level line",
         {"2|3|a.htm|||2|Doc", "1|1||||1|Folder", "2|3|b.htm|||3|Other"},
         {deeper + "2|3|a.htm|||2|Doc"}},
        // A folder moved below its first child: the folder's other children hang one level too deep.
        {"a folder below its first child",
         {"1|1||||1|Before", "2|3|a.htm|||2|Doc", "2|1||||4|Child", "1|1||||3|Folder", "3|3|c.htm|||5|Deep"},
         {deeper + "3|3|c.htm|||5|Deep"}},
        {"a sound tree", {"1|1||||1|Folder", "2|1||||2|Sub", "3|3|a.htm|||3|Doc", "1|3|b.htm|||4|Top"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TStringList holder = listOf(c.lines);
        TreeCheck::CheckInput in;
        in.Holder = &holder;
        EXPECT_EQ(section(TreeCheck::CheckReport(in), "Проверка следования уровней узлов..."), c.found);
    }
}

// "Root" and "ROOT" count as the same line, and "Same" is no difference although its index is 2 in
// one list and 1 in the other.
TEST(TreeCheck, VersionsAreComparedIgnoringLetterCase) {
    const TStringList holder = listOf({"1|1||||1|Root"});
    const TStringList previous = listOf({"1|1||||1|Root", "2|3|a.htm|||2|Old", "2|3|c.htm|||4|Same"});
    const TStringList next = listOf({"1|1||||1|ROOT", "2|3|c.htm|||4|Same", "2|3|b.htm|||3|New"});
    TreeCheck::CheckInput in;
    in.Holder = &holder;
    in.Previous = &previous;
    in.Next = &next;
    const QString header = "Сравнение предыдущей и новой версий дерева...";
    // Without CompareLines the section holds just the line counts of the two versions.
    EXPECT_EQ(section(TreeCheck::CheckReport(in), header), QStringList{"3 / 3"});
    in.CompareLines = true;
    EXPECT_EQ(section(TreeCheck::CheckReport(in), header),
              (QStringList{"3 / 3", "Добавлены строки в новую версию ...", "2|3|b.htm|||3|New",
                           "Удалены строки из новой версии ...", "2|3|a.htm|||2|Old"}));
}

TEST(TreeCheck, MissingFilesAndTerminalLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(KordoTest::writeFile(dir.filePath("RQ000001.htm"), "x"));
    ASSERT_TRUE(KordoTest::writeFile(dir.filePath("rq000002.HTM"), "x"));
    // On disk the second name is "rq000002.HTM" and in the tree "RQ000002.htm"; it must not be
    // listed as missing.
    const QSet<QString> files = TreeCheck::FolderFileNames(dir.path());
    const TStringList holder = listOf({"1|1||||1|Root", "2|3|RQ000001.htm|||2|Here",
                                       "2|3|RQ000002.htm|||3|Other case", "2|2|RQ000003.htm|||4|Missing"});
    // The terminal line is looked for in this list; the holder list has none, yet the report says
    // it is present.
    const TStringList archive = listOf({"1|1||||1|Root", "1000|1000|1000|1000|1000|1000|1000"});
    TreeCheck::CheckInput in;
    in.Holder = &holder;
    in.DataFiles = &files;
    in.ArchiveList = &archive;
    const QStringList report = TreeCheck::CheckReport(in);
    const QString title = "Cписок файлов, которые есть в дереве, но нет в каталоге";
    const qsizetype at = report.indexOf(title);
    // Stops the test here if the title is absent, since the next lines index relative to it.
    ASSERT_GT(at, 0);
    EXPECT_EQ(report.at(at + 1), QString(57, '.'));
    // The leading 3 is the zero-based index of the holder line, and Tip is its kind.
    EXPECT_EQ(report.at(at + 2), "3  Tip=2   RQ000003.htm    Missing");
    EXPECT_EQ(report.at(at + 3), "Проверка на наличие терминальной строки в дереве...");
    EXPECT_EQ(report.at(at + 4), "Завершающая строка присутствует в дереве.");

    // The separate report puts a running number from 1 before the index, hence "1 - 3" for the
    // first missing file at index 3.
    EXPECT_EQ(TreeCheck::MissingFilesReport(holder, files),
              (QStringList{QString(55, '_'), "список файлов, которые есть в дереве, но нет в каталоге",
                           QString(55, '_'), "1 - 3   Tip=2   RQ000003.htm    Missing"}));
    EXPECT_TRUE(TreeCheck::FolderFileNames(dir.filePath("absent")).isEmpty());
}

TEST(TreeCheck, ListsOfTheWorkingCopy) {
    const TStringList working =
        listOf({"1|1|f.htm|||1|Folder with file", "2|4|g.htm| 01 ||2|Group", "2|3|d.htm|||3|Document",
                "2|2|x.htm|||4|Excluded", "2|5||||5|Empty"});
    // Kinds 1 and 4 lose their file names while 2 and 3 keep theirs. The code " 01 " also comes
    // back trimmed.
    EXPECT_EQ(TreeCheck::ClearFolderFileNames(working).ToQStringList(),
              (QStringList{"1|1||||1|Folder with file", "2|4||01||2|Group", "2|3|d.htm|||3|Document",
                           "2|2|x.htm|||4|Excluded", "2|5||||5|Empty"}));
    EXPECT_EQ(TreeCheck::ExcludedDocuments(working, true), QStringList{"x.htm"});
    EXPECT_EQ(TreeCheck::ExcludedDocuments(working, false), QStringList{"x.htm   -   Excluded"});
    EXPECT_EQ(TreeCheck::NodesByFileName(working, "d.htm"), QStringList{"d.htm  -  Document"});
    // Unlike the comparison with the data folder, this search respects letter case.
    EXPECT_TRUE(TreeCheck::NodesByFileName(working, "D.HTM").isEmpty());
}

TEST(HolderOutline, ParentsFollowTheNearestLineOneLevelUp) {
    const TStringList sl = listOf({"1|1||||1|A", "2|1||||2|B", "3|3||||3|C", "2|3||||4|D", "0|3||||5|Skipped",
                                   "1|1||||6|E", "3|3||||7|Under D", "2|3||||8|F", "5|3||||9|Far"});
    // -1 marks a line without a parent and -2 a line left out for its level 0. "Under D" at level
    // 3 takes index 3, the nearest level 2 line above, even though "E" at level 1 lies between.
    // "Far" at level 5 finds no level 4 and gets -1.
    EXPECT_EQ(HolderOutline::OutlineParents(sl), (QVector<int>{-1, 0, 1, 0, -2, -1, 3, 5, -1}));
}

TEST(HolderOutline, FieldSearch) {
    using HolderOutline::Field;
    using HolderOutline::SearchStatus;
    const TStringList sl =
        listOf({"1|1||||1|Root", "2|4|a.htm|0101||2|Group", "2|10|b.htm|0101210000||3|Code",
                "2|9|c.htm|0101210000||4|Nine", "3|4|a.htm|0102||5|Group"});
    struct Case {
        Field field;
        const char* value;
        int from;
        SearchStatus status;
        int found;
    };
    const Case cases[] = {
        {Field::Level, "2", 0, SearchStatus::Found, 1},
        {Field::Level, "2", 2, SearchStatus::Found, 2},
        {Field::Level, "4", 0, SearchStatus::NotFound, -1},
        {Field::Level, "two", 0, SearchStatus::BadInput, -1},
        {Field::Kind, "9", 0, SearchStatus::Found, 3},
        {Field::Kind, "", 0, SearchStatus::BadInput, -1},
        {Field::FileName, "a.htm", 2, SearchStatus::Found, 4},
        {Field::FileName, "A.HTM", 0, SearchStatus::NotFound, -1},
        // The parsed goods code: kind 9 keeps none, so an empty field finds the first such line.
        {Field::KodTNVED, "0101210000", 3, SearchStatus::NotFound, -1},
        {Field::KodTNVED, "", 1, SearchStatus::Found, 3},
        {Field::Text, "Group", 2, SearchStatus::Found, 4},
        {Field::Text, "Group", 5, SearchStatus::NotFound, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto r = HolderOutline::FindField(sl, c.field, QString::fromUtf8(c.value), c.from);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.HolderNo, c.found);
    }
    // Takes the last hit as text and returns the index after it, or -1 when the text is no number.
    EXPECT_EQ(HolderOutline::NextSearchStart("3"), 4);
    EXPECT_EQ(HolderOutline::NextSearchStart("0"), 1);
    EXPECT_EQ(HolderOutline::NextSearchStart("x"), -1);
}
