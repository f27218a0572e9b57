// Viewing history, bookmarks, the holder-list search, the copy-data commands and the updater
// start, without windows.

#include "shell/KordoCommands.h"
#include "foundation/CustVars.h"
#include "foundation/KordoVar.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/Bookmarks.h"
#include "shell/KordoUpdater.h"
#include "shell/TreeSearch.h"
#include "shell/ViewHistory.h"
#include "tests/common/TestLists.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using TestLists::listOf;

// Reduces found nodes to their texts in result order, so one comparison checks content, order and
// count together.
QStringList textsOf(const QVector<KordoType::TNodeRec>& nodes) {
    QStringList out;
    for (const auto& r : nodes)
        out << r.Text;
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Viewing history

TEST(ViewHistory, BackAndForwardOverThreeEntries) {
    // An entry is a text, "=" and a node identifier. Index 0 is the newest, so HistNext raises the
    // position towards older entries and HistPrev lowers it.
    const TStringList history = listOf({"C=3", "B=2", "A=1"}); // newest first
    QList<int> visited;
    // Returning true accepts the move. The position changes when this callback succeeds, and
    // visited records the identifiers it was asked to go to.
    const ViewHistory::MoveTo moveTo = [&](int id) {
        visited << id;
        return true;
    };
    int pos = -1;

    ViewHistory::HistNext(history, pos, moveTo); // from no position to the newest
    EXPECT_EQ(pos, 0);
    ViewHistory::HistNext(history, pos, moveTo);
    EXPECT_EQ(pos, 1);
    ViewHistory::HistPrev(history, pos, moveTo);
    EXPECT_EQ(pos, 0);
    // The steps -1 to 0, 0 to 1 and back to 0 call the go-to with 3, 2 and 3 again: stepping back
    // is a real move, not just a change of index.
    EXPECT_EQ(visited, (QList<int>{3, 2, 3}));

    // Back at the newest entry and forward past the oldest stay where they are.
    ViewHistory::HistPrev(history, pos, moveTo);
    EXPECT_EQ(pos, 0);
    // Position 2 is the oldest of three entries and is set by hand. HistNext has nowhere to go, so
    // the callback is not run and visited keeps its three items.
    pos = 2;
    ViewHistory::HistNext(history, pos, moveTo);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(visited.size(), 3);

    // Back from no position only takes position 0.
    pos = -1;
    ViewHistory::HistPrev(history, pos, moveTo);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(visited.size(), 3);
}

// A step has two ways to fail, an entry without a readable identifier and a go-to that returns
// false. Both must leave the position at 1, or the history would point to a node that is not
// shown.
TEST(ViewHistory, FailedGoToKeepsThePosition) {
    platform::ui::ScriptedUi ui;
    const TStringList history = listOf({"C=3", "B=2", "A=not a number"});
    int pos = 1;
    bool visited = false;
    // The step from 1 to 2 reads the identifier before it moves. "not a number" cannot be read, so
    // the callback is not run at all.
    ViewHistory::HistNext(history, pos, [&](int) { return visited = true; }); // unreadable identifier
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(visited);
    // The unreadable entry is reported, naming the entry.
    EXPECT_EQ(ui.messageTexts(), QStringList{ViewHistory::UnreadableEntryMessage("A=not a number")});
    EXPECT_TRUE(ui.messageTexts().value(0).contains("A=not a number"));
    // Drops the first report, so the empty check below speaks for the HistPrev call alone.
    ui.clear();
    ViewHistory::HistPrev(history, pos, [](int) { return false; }); // node gone from the tree
    EXPECT_EQ(pos, 1);
    EXPECT_TRUE(ui.messageTexts().isEmpty()); // the go-to reports its own failures
}

// Cutting at the last sign lets a text hold signs of its own: "Ставка 5 = 5 %=7003" gives "Ставка
// 5 = 5 %" and 7003. Without a sign the whole entry is the text and there is no identifier. Zero
// is a valid identifier, so success is told by the return value and not by the number.
TEST(ViewHistory, EntriesSplitAtTheirLastEqualsSign) {
    struct Case {
        QString entry;
        QString text;
        bool ok;
        int id;
    };
    const Case cases[] = {
        {"Закон о таможне=1002", "Закон о таможне", true, 1002},
        {"Ставка 5 = 5 %=7003", "Ставка 5 = 5 %", true, 7003},
        {"=0", "", true, 0},
        {"Без номера", "Без номера", false, 0},
        {"Текст=abc", "Текст", false, 0},
    };
    for (const Case& c : cases) {
        // The failing cases expect id to be 0 after the call as well, so a failed read must not
        // leave some other number in it.
        int id = 0;
        EXPECT_EQ(ViewHistory::EntryText(c.entry), c.text) << c.entry.toStdString();
        EXPECT_EQ(ViewHistory::EntryNodeID(c.entry, id), c.ok) << c.entry.toStdString();
        EXPECT_EQ(id, c.id) << c.entry.toStdString();
    }
    // The text is not escaped when an entry is made. "a=b" with 12 becomes "a=b=12", which still
    // reads back correctly because the last sign is the one that counts.
    EXPECT_EQ(ViewHistory::MakeEntry("a=b", 12), "a=b=12");
}

// The line has the holder-list layout: level 2, kind 92, file, goods code, unit code, identifier,
// text. The text comes last, so its own "|" can stay as it is; PrepareSlHolderString takes
// everything after the sixth separator as text.
TEST(ViewHistory, PersonalFolderLineIsADocumentOfKind92) {
    EXPECT_EQ(ViewHistory::MyFolderLine("RQ000302.htm", "0101210000", "796", 7003, "Текст | с чертой"),
              "2|92|RQ000302.htm|0101210000|796|7003|Текст | с чертой");
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

TEST(Bookmarks, NamesAreTrimmedAndUniqueIgnoringLetterCase) {
    // A stored line is the name, "=", the node text, "|" and the node identifier. The names are
    // compared after trimming, so the padded first name is kept as "Закладка" and blocks its
    // spellings in other letter cases.
    TStringList list;
    using R = Bookmarks::AddResult;
    EXPECT_EQ(Bookmarks::AddBookMark(list, "  Закладка  ", "Узел", 10), R::Added);
    EXPECT_EQ(Bookmarks::AddBookMark(list, "ЗАКЛАДКА", "Другой", 11), R::Duplicate);
    EXPECT_EQ(Bookmarks::AddBookMark(list, "закладка", "Другой", 11), R::Duplicate);
    // Three spaces trim to nothing, which is reported as an empty name and not as a duplicate.
    EXPECT_EQ(Bookmarks::AddBookMark(list, "   ", "Другой", 11), R::EmptyName);
    EXPECT_EQ(Bookmarks::AddBookMark(list, "Вторая", "Узел | с чертой = и знаком", 12), R::Added);
    ASSERT_EQ(list.Count(), 2);
    // The refused calls changed nothing: the first line still carries node 10, not the 11 offered
    // with the duplicates.
    EXPECT_EQ(list[0], "Закладка=Узел|10");
    EXPECT_EQ(Bookmarks::BookMarkNames(list), (QStringList{"Закладка", "Вторая"}));

    int id = 0;
    EXPECT_TRUE(Bookmarks::BookMarkNodeID(list[1], id));
    EXPECT_EQ(id, 12); // read after the last "|", not the first
    // Both a text after the "|" that is not a number and a line with no "|" make the read fail.
    EXPECT_FALSE(Bookmarks::BookMarkNodeID("Имя=Узел|x", id));
    EXPECT_FALSE(Bookmarks::BookMarkNodeID("Имя=Узел", id));

    // Deleting ignores letter case just as adding does. The second call finds nothing left to
    // delete and returns false, and the other bookmark stays.
    EXPECT_TRUE(Bookmarks::DeleteBookMark(list, "ВТОРАЯ"));
    EXPECT_FALSE(Bookmarks::DeleteBookMark(list, "Вторая"));
    EXPECT_EQ(list.Count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Holder-list search

namespace {

// Rows 0..9: two ordinary sections, a 2017 section (3..4), a 2022 section (5..6) and the
// current section (7..9).
const QStringList Holder = {
    "1|1||||100|Таможенный кодекс",
    "2|3|RQ000101.htm|||101|Приказ о порядке (рег. МЮ)",
    "2|3|RQ000102.htm|||102|Приказ о порядке",
    "1|8||||200|ТН ВЭД 2017",
    "2|10|RQ000201.htm|0101210000||201|Лошади приказ",
    "1|8||||300|ТН ВЭД 2022",
    "2|10|RQ000211.htm|0101210000||301|Лошади приказ",
    "1|12||||400|ТН ВЭД 2025",
    "2|10|RQ000101.htm|0101210000||401|Лошади приказ",
    "2|3|RQ000103.htm|||101|Приказ о порядке",
};

// The bounds are row indexes into Holder, and the end row still belongs to its section. CurrentEnd
// is 8, so row 9 is searched even when the current section is left out; that is why it turns up in
// results without SearchInTnved.
TreeSearch::TExcludedSections sections() {
    TreeSearch::TExcludedSections s;
    s.Tnved2017Start = 3;
    s.Tnved2017End = 4;
    s.Tnved2022Start = 5;
    s.Tnved2022End = 6;
    s.CurrentStart = 7;
    s.CurrentEnd = 8;
    return s;
}

} // namespace

// Each case names the Holder rows it must find. Rows 4 and 6 contain "приказ" too but stay out
// even with SearchInTnved, which adds just the current section and so brings in row 8. Row 9
// repeats the text of row 2 and goes when duplicates are removed. "кодекс лошади" finds nothing,
// since its two words stand on different rows.
TEST(TreeSearch, TextAndFileNameSearches) {
    const TStringList holder = listOf(Holder);
    struct Case {
        const char* name;
        QString words;
        bool wholeWord;
        bool inTnved;
        bool delDbl;
        bool onlyMU;
        QList<int> rows;
    };
    const Case cases[] = {
        {"words, duplicates kept", "приказ", false, false, false, false, {1, 2, 9}},
        {"words, duplicates removed", "ПРИКАЗ", false, false, true, false, {1, 2}},
        {"with the current section", "приказ", false, true, false, false, {1, 2, 8, 9}},
        {"only the marker", "приказ", false, false, false, true, {1}},
        {"whole word misses the start", "Приказ", true, false, false, false, {}},
        {"whole word in the middle", "о", true, false, false, false, {1, 2, 9}},
        {"entry name", "rq000101", false, true, false, false, {1, 8}},
        {"entry name with extension", "RQ000101.HTM", false, false, false, false, {1}},
        {"line start", "2|3|", false, false, false, false, {1, 2, 9}},
        {"nothing", "кодекс лошади", false, true, false, false, {}},
    };
    for (const Case& c : cases) {
        TreeSearch::TSearchOptions o;
        o.WholeWord = c.wholeWord;
        o.SearchInTnved = c.inTnved;
        o.DelDblStrings = c.delDbl;
        o.OnlyMU = c.onlyMU;
        // The whole-word choice goes both into the pattern and into the options, and the two must
        // agree for one search.
        const auto r = TreeSearch::SearchStringInHolder(
            holder, TreeSearch::SearchPattern(c.words, c.wholeWord), o, sections());
        // Comparing the row numbers as a list also checks that the results come in holder order.
        QList<int> rows;
        for (const auto& n : r.Nodes)
            rows << n.HolderNo;
        EXPECT_EQ(rows, c.rows) << c.name;
        // No progress callback is passed here, so nothing can cancel the search.
        EXPECT_FALSE(r.Cancelled);
    }
}

// The texts a, b, a, c, b, a shrink to a, b, c in order of first appearance. HolderNo holds each
// original index, so the 3 on the last node shows that the whole record moved along with its text.
TEST(TreeSearch, DuplicateRemovalKeepsTheFirstOfEqualTexts) {
    QVector<KordoType::TNodeRec> nodes(6);
    const QStringList texts = {"a", "b", "a", "c", "b", "a"};
    for (int i = 0; i < 6; ++i) {
        nodes[i].Text = texts[i];
        nodes[i].HolderNo = i;
    }
    TreeSearch::RemoveDuplicateTexts(nodes);
    EXPECT_EQ(textsOf(nodes), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(nodes[2].HolderNo, 3);
}

// The search compares the identifier field and needs no section bounds. Identifier 101 stands on
// rows 1 and 9, and both are returned in holder order; an unknown identifier gives an empty
// result.
TEST(TreeSearch, LinkSearchFindsEveryLineOfTheIdentifierInAllSections) {
    const TStringList holder = listOf(Holder);
    const auto r = TreeSearch::SearchLinkInHolder(holder, 101);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].HolderNo, 1);
    EXPECT_EQ(r[1].HolderNo, 9);
    EXPECT_TRUE(TreeSearch::SearchLinkInHolder(holder, 999).isEmpty());
    EXPECT_EQ(TreeSearch::FoundText(2), "Найдено 2 записей");
}

// The callback gets the rows done and the total, and its return value decides whether the search
// goes on.
TEST(TreeSearch, ProgressReportsAndCancels) {
    TStringList holder;
    // Both %1 markers and the one in the text take the same six-digit number, so the 2000 texts
    // all differ while each contains the searched word.
    for (int i = 0; i < 2000; ++i)
        holder.Add(QStringLiteral("2|3|RQ%1.htm|||%1|Документ %1").arg(i, 6, 10, QLatin1Char('0')));
    // Starting at -1 lets a first report of 0 rows pass the check that progress strictly grows.
    int calls = 0, lastDone = -1;
    const auto full = TreeSearch::SearchStringInHolder(holder, "документ", {}, {}, [&](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 2000);
        EXPECT_GT(done, lastDone);
        lastDone = done;
        return true;
    });
    EXPECT_FALSE(full.Cancelled);
    EXPECT_EQ(full.Nodes.size(), 2000);
    // The last report must reach the total, and more than two calls show that there are reports
    // between the start and the end.
    EXPECT_EQ(lastDone, 2000);
    EXPECT_GT(calls, 2);

    // The first report of 500 rows or more returns false and stops the search. The nodes found so
    // far are kept, so the result is partial but not empty.
    const auto cut = TreeSearch::SearchStringInHolder(holder, "документ", {}, {},
                                                      [](int done, int) { return done < 500; });
    EXPECT_TRUE(cut.Cancelled);
    EXPECT_GT(cut.Nodes.size(), 0);
    EXPECT_LT(cut.Nodes.size(), 2000);
}

// ---------------------------------------------------------------------------------------------
// Copy-data commands

TEST(KordoCommands, CommandsAreTrimmedAndCompareInExactCase) {
    using K = KordoCommands::TCommandKind;
    // Text that matches no command becomes a goods code to find, so "terminatekordo" in the wrong
    // case is searched for instead of closing the program. GetGoodInfo is recognised anywhere in
    // the text and wins over the file-name suffix. Where that suffix occurs twice, the code ends
    // at the first one and is "01".
    struct Case {
        QString text;
        K kind;
        QString kod;
    };
    const Case cases[] = {
        {"  TerminateKordo  ", K::TerminateKordo, ""},
        {"ImmediatelyClose", K::ImmediatelyClose, ""},
        {"terminatekordo", K::FindKod, "terminatekordo"},
        {"xGetGoodInfo_0101", K::GetGoodInfo, ""},
        {"GetGoodInfo_ReturnPojsneniaFileNameForTnvedKod", K::GetGoodInfo, ""},
        {" 0101210000_ReturnPojsneniaFileNameForTnvedKod", K::ReturnFileName, "0101210000"},
        {"01_ReturnPojsneniaFileNameForTnvedKodxx_ReturnPojsneniaFileNameForTnvedKod", K::ReturnFileName,
         "01"},
        {"\t0101 ", K::FindKod, "0101"},
    };
    for (const Case& c : cases) {
        const auto cmd = KordoCommands::ParseCommand(c.text);
        EXPECT_EQ(cmd.Kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(cmd.Kod, c.kod) << c.text.toStdString();
    }
}

// Runs commands through to the target's callbacks. The log keeps what was called, so each case
// checks the returned number together with the side effect.
TEST(KordoCommands, ResultsAndEffects) {
    QStringList log;
    KordoCommands::TCommandTarget t;
    t.Close = [&](bool ask) { log << (ask ? "close asking" : "close now"); };
    t.FindKod = [&](const QString& k) {
        log << "find " + k;
        return true;
    };
    // An empty name means that the code has no file.
    t.FileNameForKod = [](const QString& k) {
        return k == "0101210000" ? QStringLiteral("RQ000302.htm") : QString();
    };
    t.SendToVelt = [&](const QString& s) { log << "send " + s; };
    struct Case {
        QString text;
        int result;
        QString effect;
    };
    // Code 0101210000 has a file, so its name is sent and the result is 6. Code 9999999999 has
    // none, so nothing is sent and the result is 1, as for the other commands here.
    const Case cases[] = {
        {" TerminateKordo ", 1, "close asking"},
        {"ImmediatelyClose", 1, "close now"},
        {"GetGoodInfo", 1, ""},
        {"0101210000_ReturnPojsneniaFileNameForTnvedKod", 6, "send TnvedNoteFileName=RQ000302.htm"},
        {"9999999999_ReturnPojsneniaFileNameForTnvedKod", 1, ""},
        {"0101", 1, "find 0101"},
    };
    for (const Case& c : cases) {
        // Without this, the effects of earlier cases would show up in the joined text.
        log.clear();
        EXPECT_EQ(KordoCommands::PerformCopyDataCommand(c.text, t), c.result) << c.text.toStdString();
        EXPECT_EQ(log.join(";"), c.effect) << c.text.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Updater start

TEST(KordoUpdater, MissingFailingAndStartedUpdater) {
    platform::ui::ScriptedUi ui;
    QTemporaryDir dir;
    QStringList started;
    // Records the launch without starting a process and fails just for the parameter "fail". The
    // program path is cut to its file name, as the temporary directory differs from run to run.
    const auto launch = [&](const QString& program, const QString& params) {
        started << QFileInfo(program).fileName() + "|" + params;
        return params != "fail";
    };
    // The directory is still empty, so the updater file is not found. The user gets one message,
    // and the launcher is not called.
    EXPECT_EQ(KordoUpdater::StartAutoUpdateProcess(dir.path(), "-s", launch),
              KordoUpdater::StartResult::Missing);
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(ui.messageTexts()[0].split("\r\n").size(), 7);
    EXPECT_TRUE(ui.messageTexts()[0].startsWith("На вашем компьютере отсутствует система"));
    EXPECT_TRUE(started.isEmpty());

    // An empty file is enough: its presence is what is checked, and the launcher above does not
    // run it.
    QFile f(dir.filePath("PKorNetUp.exe"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ui.clear();
    // The parameters are trimmed before launching: " -s " arrives as "-s" and two spaces arrive as
    // an empty text.
    EXPECT_EQ(KordoUpdater::StartAutoUpdateProcess(dir.path(), " -s ", launch),
              KordoUpdater::StartResult::Started);
    EXPECT_EQ(KordoUpdater::StartAutoUpdateProcess(dir.path(), "  ", launch),
              KordoUpdater::StartResult::Started);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    // Here the file exists and the launch itself fails. That gives another result and one message,
    // and the attempt is still in started.
    EXPECT_EQ(KordoUpdater::StartAutoUpdateProcess(dir.path(), "fail", launch),
              KordoUpdater::StartResult::StartFailed);
    EXPECT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(started, (QStringList{"PKorNetUp.exe|-s", "PKorNetUp.exe|", "PKorNetUp.exe|fail"}));

    // The check asks the given function about the name "TfrmKorNetUp". An empty function counts as
    // not running instead of being called.
    EXPECT_TRUE(KordoUpdater::CheckIsKorNetUpRuning([](const QString& c) { return c == "TfrmKorNetUp"; }));
    EXPECT_FALSE(KordoUpdater::CheckIsKorNetUpRuning([](const QString&) { return false; }));
    EXPECT_FALSE(KordoUpdater::CheckIsKorNetUpRuning({}));
}

// With Report::Log the caller still learns the outcome from the result, but no message is shown.
TEST(KordoUpdater, AutomaticStartOnlyLogsAMissingOrFailingUpdater) {
    platform::ui::ScriptedUi ui;
    QTemporaryDir dir;
    using KordoUpdater::Report;
    // The missing file is found before a launcher is needed, so an empty one is accepted here.
    EXPECT_EQ(KordoUpdater::StartAutoUpdateProcess(dir.path(), "-s", {}, Report::Log),
              KordoUpdater::StartResult::Missing);
    QFile f(dir.filePath("PKorNetUp.exe"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(KordoUpdater::StartAutoUpdateProcess(
                  dir.path(), "-s", [](const QString&, const QString&) { return false; }, Report::Log),
              KordoUpdater::StartResult::StartFailed);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}
