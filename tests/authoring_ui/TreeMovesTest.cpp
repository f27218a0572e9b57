// The tree tools' moves, edit and delete in the main window on the demonstration data: a node
// moves with its whole subtree among its parent's children, the edited line is drawn anew, and
// the debug status panels follow the selection.

#include "authoring/TreeCheck.h"
#include "authoring/ui/TfrmNodeTool.h"
#include "foundation/CustVars.h"
#include "shell/ui/KordoTreeView.h"
#include "tests/authoring_ui/TreeToolsTest.h"
#include "tests/common/QStringPrinter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

const QString AtFirst = QStringLiteral("Узел уже первый среди узлов своей папки: выше перемещать некуда");
const QString AtLast = QStringLiteral("Узел уже последний среди узлов своей папки: ниже перемещать некуда");

class TreeMoves : public KordoTest::TreeToolsTest {
protected:
    void SetUp() override {
        TreeToolsTest::SetUp();
        startWithTools(true);
    }

    // The lines of the node at holderNo and its subtree.
    QStringList block(int holderNo) const {
        const TStringList& sl = frm->Tree.SlHolder;
        const int level = KordoFun::GetNodeLevel(sl[holderNo]);
        QStringList out{sl[holderNo]};
        for (int i = holderNo + 1; i < sl.Count() && KordoFun::GetNodeLevel(sl[i]) > level; ++i)
            out << sl[i];
        return out;
    }

    // The line holderNo can be opened in the tree and is shown as a row.
    bool shown(int holderNo) {
        const int level = KordoFun::GetNodeLevel(frm->Tree.SlHolder[holderNo]);
        return frm->shellState.GoToHolderLine(holderNo, level) &&
               KordoTree::FindItemByHolderNo(frm->Tree.SlPaint, holderNo) >= 0;
    }

    // The levels of the list follow each other as a tree's do.
    QStringList levelFindings() const {
        TreeCheck::CheckInput in;
        in.Holder = &frm->Tree.SlHolder;
        const QStringList report = TreeCheck::CheckReport(in);
        QStringList out;
        for (qsizetype i = report.indexOf("Проверка следования уровней узлов...") + 1;
             i < report.size() && !report[i].startsWith("....."); ++i)
            out << report[i];
        return out;
    }

    // The node identifiers of the open rows.
    QSet<int> openIds() const {
        QSet<int> ids;
        for (const int h : frm->Tree.OpenHolderLines())
            ids.insert(idAt(h));
        return ids;
    }
    // The node identifiers of the rows, in row order.
    QList<int> rowIds() const {
        QList<int> ids;
        for (int i = 0; i < frm->Tree.SlPaint.Count(); ++i)
            ids << idAt(KordoFun::NodeRecOf(frm->Tree.SlPaint, i)->HolderNo);
        return ids;
    }
    // The row after the rows of row's node and its open subtree.
    int rowEnd(const QList<int>& ids, int row) const {
        const auto level = [this, &ids](int i) {
            return KordoFun::GetNodeLevel(
                frm->Tree.SlHolder[frm->Tree.FindHolderNoByNodeIDInSlHolder(ids[i])]);
        };
        int end = row + 1;
        while (end < ids.size() && level(end) > level(row))
            ++end;
        return end;
    }

    // The debug panels show the selection: file, holder index, identifier.
    void expectPanelsShowSelection() {
        const UGlVar::TTreeRec& t = UGlVar::TreeRec;
        ASSERT_TRUE(t.Selected);
        EXPECT_EQ(frm->StBar[1]->text(), t.SelNodeFile);
        EXPECT_EQ(frm->StBar[2]->text(), QString::number(t.SelNodeHolderNo));
        EXPECT_EQ(frm->StBar[3]->text(), QString::number(idAt(t.SelNodeHolderNo)));
    }

    // Runs a command that opens the node dialog, fills it and confirms it.
    void withNodeDialog(const char* command, const std::function<void(TfrmNodeTool&)>& fill) {
        bool seen = false;
        auto* timer = new QTimer(frm.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&seen, timer, fill] {
            auto* dlg = qobject_cast<TfrmNodeTool*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            timer->stop();
            seen = true;
            fill(*dlg);
            dlg->Button1->click();
        });
        timer->start();
        act(command)->trigger();
        delete timer;
        EXPECT_TRUE(seen);
    }
};

} // namespace

TEST_F(TreeMoves, ANodeMovesWithItsSubtreeAmongItsSiblingsOnly) {
    const struct {
        const char* what;
        int id;
        bool up;
        int passes; // the sibling it moves past; 0: it stays, the status says why
    } cases[] = {
        {"a second child up", 103, true, 101},
        {"a first child up", 101, true, 0},
        {"a top-level folder down past a folder with children", 1000, false, 2000},
        {"a top-level folder up past a folder with children", 1000, true, 100},
        {"a last child down", 1030, false, 0},
        {"a folder down past a leaf", 2010, false, 2020},
        {"a leaf between two folders up", 2020, true, 2010},
        {"a folder inside a folder up", 1014, true, 1013},
        {"the last top-level line down", 900, false, 0},
        {"the goods-code section up", 7000, true, 6000},
        {"the last group of the goods-code section up", 7040, true, 7070},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frm.reset();
        startWithTools(true);
        const QStringList start = frm->Tree.SlHolder.ToQStringList();
        const int h = selectId(c.id);
        const QStringList moved = block(h);
        const int p = c.passes ? frm->Tree.FindHolderNoByNodeIDInSlHolder(c.passes) : -1;
        const QStringList passed = c.passes ? block(p) : QStringList();
        frm->StBar[4]->clear();
        ui.clear();
        act(c.up ? "SpeedButton5" : "SpeedButton6")->trigger();
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();

        if (!c.passes) {
            EXPECT_EQ(frm->Tree.SlHolder.ToQStringList(), start);
            EXPECT_EQ(frm->StBar[4]->text(), c.up ? AtFirst : AtLast);
            EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, h);
            continue;
        }
        EXPECT_TRUE(frm->StBar[4]->text().isEmpty());
        // The node is selected in its new place, with its whole subtree after it and the sibling's
        // whole subtree on the other side.
        const int to = UGlVar::TreeRec.SelNodeHolderNo;
        EXPECT_EQ(idAt(to), c.id);
        EXPECT_EQ(block(to), moved);
        const int other = c.up ? to + int(moved.size()) : to - int(passed.size());
        EXPECT_EQ(block(other), passed);
        // The two blocks take the place they took together.
        EXPECT_EQ(qMin(to, other), qMin(h, p));
        expectPanelsShowSelection();
        expectConsistentTree();
        // Nothing else changed, everything can still be reached, and the check finds nothing.
        QStringList before = start, after = frm->Tree.SlHolder.ToQStringList();
        before.sort();
        after.sort();
        EXPECT_EQ(after, before);
        EXPECT_EQ(levelFindings(), QStringList{});
        // The goods-code section's bounds are its folder and the last line of its subtree.
        const int first = CustVars::TNVED10StartNo;
        EXPECT_EQ(idAt(first), 7000);
        EXPECT_EQ(CustVars::TNVED10EndNo, first + int(block(first).size()) - 1);
        for (int i = 0; i < frm->Tree.SlHolder.Count(); ++i)
            EXPECT_TRUE(shown(i)) << i;
    }
}

TEST_F(TreeMoves, ASecondChildGoesUpOnceAndThenStays) {
    // "О программе…": its second child, moved up twice.
    selectId(103);
    act("SpeedButton5")->trigger();
    act("SpeedButton5")->trigger();
    EXPECT_EQ(frm->StBar[4]->text(), AtFirst);
    EXPECT_EQ(idAt(0), 100);
    EXPECT_EQ(idAt(1), 103);
    EXPECT_EQ(idAt(2), 101);
    EXPECT_TRUE(frm->Tree.FindIDFromTree("103", true));
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
}

// After a move, the main toolbar's "open" and "close" arrows act on the moved, selected folder,
// not on a line the selection held before the tree was rebuilt.
TEST_F(TreeMoves, TheOpenAndCloseArrowsActOnTheMovedFolder) {
    const struct {
        const char* what;
        int id;
        bool up;
    } cases[] = {
        {"a top-level folder down", 1000, false},
        {"a top-level folder up", 1000, true},
        {"a folder inside a folder up", 1014, true},
        {"a folder down past a leaf", 2010, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frm.reset();
        startWithTools(true);
        const int h = selectId(c.id);
        const int children = block(h).size() - 1;
        ASSERT_GT(children, 0);
        act(c.up ? "SpeedButton5" : "SpeedButton6")->trigger();
        const int moved = frm->Tree.FindHolderNoByNodeIDInSlHolder(c.id);
        ASSERT_NE(moved, h);
        ASSERT_EQ(UGlVar::TreeRec.SelNodeHolderNo, moved);
        const int shownRows = frm->Tree.SlPaint.Count();

        ASSERT_TRUE(frm->btnOpenNode->isEnabled());
        frm->btnOpenNode->trigger();
        const int row = KordoTree::FindItemByHolderNo(frm->Tree.SlPaint, moved);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(KordoFun::NodeRecOf(frm->Tree.SlPaint, row)->Expanded);
        ASSERT_LT(row + 1, frm->Tree.SlPaint.Count());
        EXPECT_EQ(KordoFun::NodeRecOf(frm->Tree.SlPaint, row + 1)->HolderNo, moved + 1);
        EXPECT_GT(frm->Tree.SlPaint.Count(), shownRows);
        EXPECT_FALSE(row != 0 && KordoFun::NodeRecOf(frm->Tree.SlPaint, 0)->Expanded)
            << "the first line opened";

        ASSERT_TRUE(frm->btnCloseNode->isEnabled());
        frm->btnCloseNode->trigger();
        EXPECT_FALSE(KordoFun::NodeRecOf(frm->Tree.SlPaint, row)->Expanded);
        EXPECT_EQ(frm->Tree.SlPaint.Count(), shownRows);
        expectConsistentTree();
    }
}

// A move leaves the tree as it was around the moved line: every other branch stays open or closed,
// the top row stays where it was, and the rows outside the two blocks that swap places stay in
// their rows.
TEST_F(TreeMoves, AMoveLeavesTheOtherBranchesAndTheTreeInPlace) {
    const struct {
        const char* what;
        int id;
        bool up;
        int passes;
    } cases[] = {
        {"a folder inside a folder up", 1014, true, 1013},
        {"an open folder down past a closed one", 1010, false, 1020},
        {"a top-level folder down past an open one", 1000, false, 2000},
        {"a leaf up past an open folder", 2020, true, 2010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frm.reset();
        startWithTools(true);
        // Branches opened in four places; the folder 1020 and the section 5000 stay closed.
        for (const int id : {101, 1002, 1016, 2011, 7042})
            selectId(id);
        const int h = selectId(c.id);
        const QSet<int> open = openIds();
        ASSERT_TRUE(open.contains(1014) && open.contains(2010) && !open.contains(1020));
        const QList<int> rows = rowIds();
        const int first = frm->TreeView->VScrlBar->value();
        const int from = KordoTree::FindItemByHolderNo(frm->Tree.SlPaint, h);
        const int passed = rows.indexOf(c.passes);
        ASSERT_GE(passed, 0);
        ASSERT_GT(first, 0) << "the tree is scrolled";

        act(c.up ? "SpeedButton5" : "SpeedButton6")->trigger();
        const int to = UGlVar::TreeRec.SelNodeHolderNo;
        ASSERT_EQ(idAt(to), c.id);
        EXPECT_EQ(openIds(), open);
        EXPECT_EQ(frm->TreeView->VScrlBar->value(), first);
        const QList<int> after = rowIds();
        ASSERT_EQ(after.size(), rows.size());
        const int low = std::min(from, passed), high = std::max(rowEnd(rows, from), rowEnd(rows, passed));
        EXPECT_EQ(after.mid(0, low), rows.mid(0, low));
        EXPECT_EQ(after.mid(high), rows.mid(high));
        const int row = KordoTree::FindItemByHolderNo(frm->Tree.SlPaint, to);
        EXPECT_EQ(after.mid(row, rowEnd(rows, from) - from), rows.mid(from, rowEnd(rows, from) - from));
        EXPECT_GE(row, first);
        EXPECT_LE(row, frm->Tree.view.lastWholeRow());
        expectPanelsShowSelection();
        expectConsistentTree();
    }
}

// A line moved out of the rows shown is scrolled into view by as few rows as it takes: up, it
// becomes the top row; down, the last row shown whole.
TEST_F(TreeMoves, ALineMovedOutOfViewIsScrolledInByTheFewestRows) {
    UGlVar::TreeRec.FolderFont.Size = 30;
    UGlVar::TreeRec.DocsFont.Size = 30;
    frm->resize(700, 400);
    QApplication::processEvents();
    for (const int id : {1002, 1016, 2011})
        selectId(id);
    const QSet<int> open = openIds();
    const auto rowOf = [this](int id) {
        return KordoTree::FindItemByHolderNo(frm->Tree.SlPaint, frm->Tree.FindHolderNoByNodeIDInSlHolder(id));
    };

    // Up: 1014 shown as the top row goes above it.
    selectId(1014);
    frm->Tree.view.scrollToAndDraw(rowOf(1014));
    act("SpeedButton5")->trigger();
    EXPECT_EQ(openIds(), open);
    EXPECT_EQ(frm->TreeView->VScrlBar->value(), rowOf(1014));

    // Down: 2010 shown as the last row shown whole goes below it.
    selectId(2010);
    int top = rowOf(2010);
    for (; top > 0; --top) {
        frm->Tree.view.scrollToAndDraw(top - 1);
        if (frm->Tree.view.lastWholeRow() < rowOf(2010))
            break;
    }
    frm->Tree.view.scrollToAndDraw(top);
    ASSERT_EQ(frm->Tree.view.lastWholeRow(), rowOf(2010));
    ASSERT_GT(frm->Tree.SlPaint.Count(), rowOf(2010) + 3);
    act("SpeedButton6")->trigger();
    EXPECT_EQ(openIds(), open);
    EXPECT_EQ(frm->Tree.view.lastWholeRow(), rowOf(2010));
    const int now = frm->TreeView->VScrlBar->value();
    EXPECT_GT(now, top);
    frm->Tree.view.scrollToAndDraw(now - 1);
    EXPECT_LT(frm->Tree.view.lastWholeRow(), rowOf(2010)) << "scrolled further than it takes";
}

TEST_F(TreeMoves, AnEditedLineIsDrawnWithItsNewText) {
    const int h = selectId(1012);
    ui.clear();
    withNodeDialog("SpeedButton12", [](TfrmNodeTool& dlg) { dlg.edText->setPlainText("Новый текст узла"); });
    EXPECT_EQ(ui.messageTexts(), QStringList{"Готово!"});
    EXPECT_EQ(KordoFun::GetNodeText(frm->Tree.SlHolder[h]), "Новый текст узла");
    const int row = KordoTree::FindItemByHolderNo(frm->Tree.SlPaint, h);
    ASSERT_GE(row, 0);
    EXPECT_EQ(frm->Tree.SlPaint[row], "Новый текст узла");
    EXPECT_EQ(KordoFun::NodeRecOf(frm->Tree.SlPaint, row)->Text, "Новый текст узла");
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, h);
    expectPanelsShowSelection();
}

TEST_F(TreeMoves, StatusPanelsFollowTheSelectionAfterAddAndDelete) {
    // Delete: the line before the deleted node is the selection.
    const int h = selectId(1012);
    act("btnDelNode")->trigger();
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, h - 1);
    expectPanelsShowSelection();

    // Add: the new line goes before the selected one and the way to it is opened.
    selectId(1021);
    withNodeDialog("btnAddNode", [](TfrmNodeTool& dlg) {
        dlg.edText->setPlainText("Добавленный узел");
        dlg.edNodeID->setText("4242");
    });
    expectConsistentTree();
    const int added = frm->Tree.FindHolderNoByNodeIDInSlHolder(4242);
    ASSERT_GE(added, 0);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, added);
    expectPanelsShowSelection();
    EXPECT_EQ(frm->StBar[3]->text(), "4242");
}
