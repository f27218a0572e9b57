/*
 * Runs the tree of a reference program against a fixed list of fourteen lines and checks which
 * rows it shows, what it selects and what it tells the user. The fixture fills the holder list,
 * the top-level list and the child index, and only then has the painted rows built. From there the
 * tests open, close and search, and compare the painted texts. Positions in the holder list stay
 * fixed, while positions in the painted list shift as folders open and close, so the helpers look
 * a row up anew each time. The section bounds and the current selection are process-wide globals,
 * which is why they are reset before and after. The static tests at the end need no filled tree.
 */
#include "shell/KordoTree.h"
#include "foundation/CustVars.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/KordoVar.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/KordoTreeLoader.h"
#include "tests/common/TestLists.h"

#include <gtest/gtest.h>

using KordoType::TNodeRec;

namespace {

using TestLists::listOf;

// A small tree: two sections, a nomenclature section and the personal folder with one of
// the user's documents appended after it.
class KordoTreeTest : public ::testing::Test {
protected:
    // Also called by hand from a test that damages the lists, so it has to give the full starting
    // state when run more than once.
    void SetUp() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
        tree.SlHolder = listOf({
            QStringLiteral("1|1||||10|A"),                        // 0
            QStringLiteral("2|3|a1.htm|||11|A1"),                 // 1
            QStringLiteral("2|1||||12|A2"),                       // 2
            QStringLiteral("3|3|a21.htm|||13|A21"),               // 3
            QStringLiteral("3|3|a22.htm|||14|A22 | с чертой"),    // 4
            QStringLiteral("2|1||||15|Empty"),                    // 5
            QStringLiteral("1|12||||20|TNVED"),                   // 6
            QStringLiteral("2|4|g01.htm|01||21|G01"),             // 7
            QStringLiteral("3|10|d.htm|0101210000|796|22|Horse"), // 8
            QStringLiteral("3|9|d.htm|0101300000||23|Kind9"),     // 9
            QStringLiteral("2|4|g87.htm|87||24|G87"),             // 10
            QStringLiteral("3|10|d.htm|8703221090|796|25|Car"),   // 11
            QStringLiteral("1|91||||900|My folder"),              // 12
            QStringLiteral("2|92|x.htm|||30|Mine"),               // 13
        });
        tree.SlLevel1 = listOf({QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("12")});
        tree.SlIdx1 =
            listOf({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                    QStringLiteral("|"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("10"),
                    QStringLiteral("|"), QStringLiteral("12"), QStringLiteral("|")});
        tree.SetSpecificTreeVar(
            listOf({QStringLiteral("9=6"), QStringLiteral("10=11"), QStringLiteral("900=12")}));
        // The callbacks belong to this tree object. Assigning a new tree drops them, and SetUp has
        // to put them back.
        tree.view.setScrollMax = [this](int n) { scrollMax = n; };
        tree.view.scrollToAndDraw = [this](int first) { shownFrom << first; };
        // Comes after the lists are set, because the rows are built from them. Changing a list
        // later does not alter the painted rows until this is called again.
        tree.FillSlPaintByHighLevelNode();
    }
    void TearDown() override {
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        KordoVar::ResetForTests();
    }

    QStringList rows() const { return tree.SlPaint.ToQStringList(); }
    // Takes a painted position, not a holder number. The same node may answer to another number
    // after a folder above it has been opened or closed.
    const TNodeRec& row(int i) const { return *KordoFun::NodeRecOf(tree.SlPaint, i); }
    // The node must already be painted, so its parents have to be opened first. A failed assertion
    // leaves only this helper, and the calling test goes on.
    void open(int holderNo) {
        const int r = KordoTree::FindItemByHolderNo(tree.SlPaint, holderNo);
        ASSERT_GE(r, 0);
        tree.OpenNode(holderNo, r, false, row(r).Expanded, row(r).ClickType, true, row(r).Level);
    }
    void close(int holderNo) {
        const int r = KordoTree::FindItemByHolderNo(tree.SlPaint, holderNo);
        ASSERT_GE(r, 0);
        tree.CloseNode(r, row(r).Level, row(r).Expanded, row(r).ClickType);
    }

    platform::ui::ScriptedUi ui;
    KordoTree tree;
    int scrollMax = -1;
    QList<int> shownFrom;
};

} // namespace

TEST_F(KordoTreeTest, TopLevelRowsAreClosedAndCarryTheirHolderIndex) {
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "My folder"}));
    const int holder[] = {0, 6, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row(i).HolderNo, holder[i]);
        EXPECT_EQ(row(i).PaintNo, i);
        EXPECT_TRUE(row(i).Visible);
        EXPECT_FALSE(row(i).Expanded);
        EXPECT_EQ(row(i).ClickType, KordoType::Expanding);
    }
    EXPECT_FALSE(KordoTree::IsOpenNodesInTree(tree.SlPaint));
}

TEST_F(KordoTreeTest, IndexListsPointingOutsideTheHolderListAreSkipped) {
    tree.SlLevel1 = listOf({QStringLiteral("0"), QStringLiteral("99"), QStringLiteral("-1"),
                            QStringLiteral("abc"), QStringLiteral("6")});
    tree.SlIdx1 = listOf({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("500"),
                          QStringLiteral("x"), QStringLiteral("5"), QStringLiteral("|")});
    tree.FillSlPaintByHighLevelNode();
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED"}));
    open(0);
    EXPECT_EQ(rows(), (QStringList{"A", "A1", "Empty", "TNVED"}));
    // A top-level row without a block in the child index opens empty.
    open(6);
    EXPECT_EQ(rows(), (QStringList{"A", "A1", "Empty", "TNVED"}));
    EXPECT_TRUE(row(3).Expanded);
}

TEST_F(KordoTreeTest, AChildIndexFoundNotToFitWhenOpenedIsSaidOnceAndTheHolderListOpensTheRow) {
    // The start reads only the lines the lists name, so neither damage is seen before the
    // section is opened.
    const struct {
        const char* what;
        int line;
        QString text;
        QStringList block; // the section's block of the child index
        QStringList opened;
    } cases[] = {
        {"a top-level line no list names between the section and a listed child",
         2,
         QStringLiteral("1|1||||12|A2"),
         {"0", "1", "5", "|"},
         {"A", "A1", "TNVED", "My folder"}},
        {"a line without a level between the section and a listed child",
         3,
         QStringLiteral("мусор"),
         {"0", "1", "2", "5", "|"},
         {"A", "A1", "A2", "TNVED", "My folder"}},
    };
    const QString message =
        QStringLiteral("Архив данных Data.001 повреждён: списки Idx1.slf не соответствуют "
                       "списку Kordo.slf.\r\nПереустановите набор данных программы.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clear();
        // A fresh tree and reset globals, so that a warning given in the previous case cannot
        // silence the one expected here.
        tree = KordoTree();
        SetUp();
        // Done after SetUp has painted the rows from the undamaged list, so the damage is first
        // met when the section is opened.
        tree.SlHolder.SetStrings(c.line, c.text);
        QStringList idx1 = c.block;
        idx1 << "6"
             << "7"
             << "10"
             << "|"
             << "12"
             << "|";
        tree.SlIdx1 = listOf(idx1);
        EXPECT_TRUE(
            KordoTreeLoader::IndexListsNotFitting(tree.SlHolder, tree.SlLevel1, tree.SlIdx1).isEmpty());
        // The second round repeats the opening to show that the rows still come out right when the
        // warning is no longer given.
        for (int round = 0; round < 2; ++round) {
            open(0);
            EXPECT_EQ(rows(), c.opened);
            close(0);
        }
        EXPECT_EQ(ui.messageTexts(), QStringList{message});
        // The other sections still open from the child index.
        open(6);
        EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "G01", "G87", "My folder"}));
    }
}

TEST_F(KordoTreeTest, OpenAndCloseFolders) {
    open(0);
    EXPECT_EQ(rows(), (QStringList{"A", "A1", "A2", "Empty", "TNVED", "My folder"}));
    EXPECT_TRUE(row(0).Expanded);
    EXPECT_EQ(row(1).ClickType, KordoType::DocShow);
    EXPECT_EQ(row(2).PaintNo, 2);

    open(2); // below the top level the holder list is scanned
    EXPECT_EQ(rows(), (QStringList{"A", "A1", "A2", "A21", "A22 | с чертой", "Empty", "TNVED", "My folder"}));
    EXPECT_TRUE(KordoTree::IsOpenNodesInTree(tree.SlPaint));

    // Opening an open row again adds nothing.
    open(2);
    EXPECT_EQ(tree.SlPaint.Count(), 8);

    // A folder without children becomes open and gains no rows; closing it again works.
    open(5);
    EXPECT_EQ(tree.SlPaint.Count(), 8);
    EXPECT_TRUE(row(5).Expanded);
    close(5);
    EXPECT_FALSE(row(5).Expanded);
    EXPECT_EQ(tree.SlPaint.Count(), 8);

    // A2 is still open inside, so closing has to remove the deeper rows as well: five go and three
    // of the eight remain.
    close(0);
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "My folder"}));
    EXPECT_FALSE(row(0).Expanded);
}

TEST_F(KordoTreeTest, PersonalFolderIsScannedAndClosingAtTheEndRemovesEveryRowAfter) {
    open(12);
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "My folder", "Mine"}));
    close(12);
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "My folder"}));
}

TEST_F(KordoTreeTest, FindGoodsCodeOpensAncestorsSelectsAndRemembersTheCode) {
    EXPECT_TRUE(tree.FindKodTNVED10FromTree(QStringLiteral(" 8703 "), true));
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "G01", "G87", "Car", "My folder"}));
    EXPECT_TRUE(row(4).Selected);
    const UGlVar::TTreeRec& t = UGlVar::TreeRec;
    EXPECT_TRUE(t.Selected);
    EXPECT_EQ(t.SelNodeHolderNo, 11);
    EXPECT_EQ(t.SelNodePaintNo, 4);
    EXPECT_EQ(t.SelNodeKodTNVED, QStringLiteral("8703221090"));
    EXPECT_EQ(t.SelNodeKodDEI, QStringLiteral("796"));
    EXPECT_EQ(t.SelNodeNodeID, 25);
    EXPECT_EQ(t.SelNodeFile, QStringLiteral("d.htm"));
    // The scroll range is the number of painted rows. The found row is 4 and drawing starts three
    // rows above it, at 1.
    EXPECT_EQ(scrollMax, 6);
    EXPECT_EQ(shownFrom, (QList<int>{1}));
    // The code is remembered as it was typed, spaces included, not in the trimmed form used for
    // the search.
    EXPECT_EQ(tree.slSearchKod.ToQStringList(), (QStringList{" 8703 "}));
    EXPECT_TRUE(ui.shown.empty());

    // The old mark goes; a code already remembered is not added again.
    EXPECT_TRUE(tree.FindKodTNVED10FromTree(QStringLiteral(" 8703 "), true));
    EXPECT_EQ(tree.slSearchKod.Count(), 1);
    // Field 4 as stored: kind 9 lines are found by prefix too.
    EXPECT_TRUE(tree.FindKodTNVED10FromTree(QStringLiteral("01013"), true));
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, 9);
    // Counts over the whole painted list, since a mark left on the earlier row would not show in
    // the global selection record.
    int selected = 0;
    for (int i = 0; i < tree.SlPaint.Count(); ++i)
        selected += row(i).Selected ? 1 : 0;
    EXPECT_EQ(selected, 1);
    // The newest code stands first.
    EXPECT_EQ(tree.slSearchKod.ToQStringList(), (QStringList{"01013", " 8703 "}));
}

TEST_F(KordoTreeTest, GoodsCodeNotFound) {
    struct Case {
        const char* code;
        bool sm;
    };
    // A blank code counts as not found; an empty prefix would otherwise match any line. The second
    // argument decides whether the user gets the message.
    for (const Case& c : {Case{"9999", true}, Case{"   ", true}, Case{"9999", false}}) {
        SCOPED_TRACE(c.code);
        ui.clear();
        EXPECT_FALSE(tree.FindKodTNVED10FromTree(QString::fromUtf8(c.code), c.sm));
        EXPECT_EQ(ui.messageTexts(),
                  c.sm ? QStringList{QStringLiteral("Искомый Код ТНВЭД не найден!")} : QStringList{});
    }
    EXPECT_EQ(tree.slSearchKod.Count(), 0);
    EXPECT_EQ(tree.SlPaint.Count(), 3);

    // Only the current section is searched, and section bounds beyond the list are harmless.
    CustVars::TNVED10StartNo = 9;
    CustVars::TNVED10EndNo = 100000;
    EXPECT_FALSE(tree.FindKodTNVED10FromTree(QStringLiteral("0101210000"), false));
    EXPECT_TRUE(tree.FindKodTNVED10FromTree(QStringLiteral("8703221090"), false));
}

TEST_F(KordoTreeTest, FindNodeIdentifier) {
    EXPECT_TRUE(tree.FindIDFromTree(QStringLiteral(" 14 "), true));
    EXPECT_EQ(rows(), (QStringList{"A", "A1", "A2", "A21", "A22 | с чертой", "Empty", "TNVED", "My folder"}));
    EXPECT_EQ(UGlVar::TreeRec.SelNodeText, QStringLiteral("A22 | с чертой"));
    // The found line is painted as row 4 once A and A2 are open, so drawing starts at row 1.
    // Unlike a goods code, an ID is not added to the remembered searches.
    EXPECT_EQ(shownFrom, (QList<int>{1}));
    EXPECT_EQ(tree.slSearchKod.Count(), 0);

    EXPECT_FALSE(tree.FindIDFromTree(QStringLiteral("4242"), true));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Искомый ID не найден!")});

    EXPECT_EQ(tree.FindHolderNoByNodeIDInSlHolder(25), 11);
    EXPECT_EQ(tree.FindHolderNoByNodeIDInSlHolder(4242), -1);
}

TEST_F(KordoTreeTest, GoToTopLevelNodeAndToAnUnknownLine) {
    // A top-level node has no parents to open, so it is only marked and the row count stays at
    // three.
    EXPECT_TRUE(tree.GoToSpecifyStringInTree(6, QString(), 1));
    EXPECT_TRUE(row(1).Selected);
    EXPECT_EQ(tree.SlPaint.Count(), 3);
    EXPECT_FALSE(tree.GoToSpecifyStringInTree(500, QString(), 3));
    EXPECT_FALSE(KordoTree::SetSelFlagForNode(tree.SlPaint, -1, true));
}

TEST_F(KordoTreeTest, ParentsAndChildren) {
    const TStringList parents = KordoFun::GetAllParentsForNode(tree.SlHolder, 4, 3);
    EXPECT_EQ(parents.ToQStringList(), (QStringList{"A2", "A"}));
    EXPECT_EQ(KordoFun::NodeRecOf(parents, 0)->HolderNo, 2);
    EXPECT_EQ(KordoFun::NodeRecOf(parents, 1)->HolderNo, 0);
    EXPECT_EQ(KordoFun::GetAllParentsForNode(tree.SlHolder, 6, 1).Count(), 0);

    TNodeRec r;
    r.Text = QStringLiteral("as given");
    // A top-level line is a success with a placeholder record of level 0, whereas a missing parent
    // gives false and leaves the caller's record untouched. Callers can tell the two apart by the
    // result.
    EXPECT_TRUE(KordoFun::GetParentForNode(tree.SlHolder, 6, r, 1));
    EXPECT_EQ(r.Level, 0);
    EXPECT_EQ(r.Text, QStringLiteral("No Parent"));
    EXPECT_TRUE(KordoFun::GetRootParentForNode(tree.SlHolder, 11, r, 3));
    EXPECT_EQ(r.Text, QStringLiteral("TNVED"));

    // A line whose parent is missing ends the walk instead of looping.
    const TStringList orphan = listOf({QStringLiteral("3|3|||1|Orphan")});
    r.Text = QStringLiteral("as given");
    EXPECT_FALSE(KordoFun::GetParentForNode(orphan, 0, r, 3));
    EXPECT_EQ(r.Text, QStringLiteral("as given"));
    EXPECT_EQ(KordoFun::GetAllParentsForNode(orphan, 0, 3).Count(), 0);

    EXPECT_TRUE(KordoFun::IsNodeHasChild(tree.SlHolder, 2, 2));
    EXPECT_FALSE(KordoFun::IsNodeHasChild(tree.SlHolder, 5, 2));
    EXPECT_FALSE(KordoFun::IsNodeHasChild(tree.SlHolder, 13, 2));
    EXPECT_EQ(KordoFun::GetNodeChild(tree.SlHolder, 6, 1).Count(), 2);
    EXPECT_EQ(KordoFun::GetAllChildForNode(tree.SlHolder, 6, 1).Count(), 5);
    EXPECT_EQ(KordoFun::GetAllChildForNode(tree.SlHolder, 13, 2).Count(), 0);
}

TEST_F(KordoTreeTest, MenuCommandsOpenCloseAndCloseAll) {
    // The menu commands act on this global record, not on a row passed to them. It is a copy, so
    // they have to bring its Expanded flag up to date themselves.
    UGlVar::NodeRec = row(0);
    tree.OpenCurrentNodeCommand();
    EXPECT_EQ(rows(), (QStringList{"A", "A1", "A2", "Empty", "TNVED", "My folder"}));
    EXPECT_TRUE(UGlVar::NodeRec.Expanded);
    EXPECT_TRUE(UGlVar::TreeRec.SelNodeExpanded);
    EXPECT_EQ(scrollMax, 6);

    tree.CloseCurrentNodeCommand();
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "My folder"}));
    EXPECT_FALSE(UGlVar::NodeRec.Expanded);

    // Opens two levels and selects a row, so that closing everything has a selection to clear.
    tree.FindKodTNVED10FromTree(QStringLiteral("0101"), false);
    tree.CloseAllTreeCommand();
    EXPECT_EQ(rows(), (QStringList{"A", "TNVED", "My folder"}));
    EXPECT_FALSE(UGlVar::TreeRec.Selected);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, -1);
    EXPECT_EQ(UGlVar::NodeRec.PaintNo, -1);
    EXPECT_EQ(shownFrom.last(), 0);
    // Each wait state entered during the commands has been left again.
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST(KordoTreeStatic, FirstRowToDraw) {
    // The result is the row less three, never below zero: 4 gives 1, 10 gives 7, and both 3 and -1
    // give 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {10, 7}, {-1, 0}};
    for (auto [row, first] : cases)
        EXPECT_EQ(KordoTree::CalcFirstStringWhenPaintBuildTree(row), first) << row;
}

TEST(KordoTreeStatic, ClickTypeOfKind) {
    // Neighbouring kinds may differ: 10 shows a document, 11 is a plain line and 12 is a folder,
    // so the kinds cannot be mapped by ranges. Kinds 0 and 94 show the plain line as the answer
    // for a kind with no action.
    const std::pair<int, KordoType::TNodeClickType> cases[] = {
        {1, KordoType::Expanding},  {4, KordoType::Expanding},        {12, KordoType::Expanding},
        {91, KordoType::Expanding}, {2, KordoType::DocShow},          {10, KordoType::DocShow},
        {92, KordoType::DocShow},   {93, KordoType::nctShowReestrTC}, {11, KordoType::StrNode},
        {0, KordoType::StrNode},    {94, KordoType::StrNode}};
    for (auto [kind, type] : cases)
        EXPECT_EQ(KordoTree::GetNodeClickType(kind), type) << kind;
}

TEST(KordoTreeStatic, TerminalLineRemoval) {
    const QString end = QStringLiteral("1000|1000|1000|1000|1000|1000|1000");
    struct Case {
        QStringList in, out;
    };
    // The list is cut at the first line equal to the terminal one, and that line goes too, so a
    // terminal line at the very start empties the list. The match is exact: with a space added it
    // is ordinary data and nothing is cut.
    const Case cases[] = {
        {{"a", "b"}, {"a", "b"}},
        {{"a", end, "after"}, {"a"}},
        {{"a", "b", end}, {"a", "b"}},
        {{end, "a", end}, {}},
        {{"a", end + " ", "b"}, {"a", end + " ", "b"}},
    };
    for (const Case& c : cases) {
        KordoTree tree;
        tree.SlHolder = listOf(c.in);
        tree.DelBadSlHolderZipString();
        EXPECT_EQ(tree.SlHolder.ToQStringList(), c.out) << c.in.join(QLatin1Char(';')).toStdString();
    }
}

TEST(KordoTreeStatic, SectionBoundsFromStv) {
    KordoVar::ResetForTests();
    CustVars::ResetForTests();
    // Set beforehand to a value the input does not contain, so that a bound left alone can be told
    // from one that was overwritten.
    KordoVar::TNVED2022EndNo = 77;
    TStringList stv;
    stv.SetText(QStringLiteral("5=1\r\n6=2\r\n7=3\r\n8=x\r\n9=5\r\n10=6\r\n900=7\r\n"));
    KordoTree::SetSpecificTreeVar(stv);
    EXPECT_EQ(KordoVar::TNVED2017StartNo, 1);
    EXPECT_EQ(KordoVar::TNVED2017EndNo, 2);
    EXPECT_EQ(KordoVar::TNVED2022StartNo, 3);
    EXPECT_EQ(KordoVar::TNVED2022EndNo, 77); // not a number: left as it was
    EXPECT_EQ(KordoVar::TNVED2025StartNo, 5);
    // Keys 9 and 10 each set two variables, the 2025 bounds and the bounds of the section being
    // searched, and the pairs must agree.
    EXPECT_EQ(CustVars::TNVED10StartNo, 5);
    EXPECT_EQ(KordoVar::TNVED2025EndNo, 6);
    EXPECT_EQ(CustVars::TNVED10EndNo, 6);
    EXPECT_EQ(KordoVar::MyFolderNo, 7);
    // There is no fixture here to clean up, and these globals would carry over into later tests in
    // the same process.
    KordoVar::ResetForTests();
    CustVars::ResetForTests();
}
