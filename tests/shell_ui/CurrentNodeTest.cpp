// Every way to a node leaves one current node: the row drawn as selected, the tree's selection,
// the node the commands act on (F4 "Раскрыть текущий узел", the bookmark, the goods card) and the
// status bar's fields all name the node reached, not the one that was current before.

#include "TreeWindowTest.h"

#include "foundation/UGlVar.h"
#include "shell/ViewHistory.h"
#include "shell/ui/KordoShellCommands.h"
#include "shell/ui/TfrmAddBkm.h"
#include "shell/ui/TfrmGoToBkm.h"
#include "shell/ui/TfrmHistList.h"
#include "shell/ui/TfrmSearch.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

namespace {

using KordoTest::TreeWindowTest;

const QString Nomenclature = QStringLiteral("ТН ВЭД 2025 (демонстрационный фрагмент)");
const QString Law = KordoTest::LawSection; // node 1000
const QString Car = QStringLiteral("8703 23 198 1 (демонстрационная позиция)");

class CurrentNode : public TreeWindowTest {
public:
    TfrmKordo& window() { return *frm; }
    void clickRow(const QString& text) { click(rowOf(text)); }
    // Back or Forward from entry `from` of a history of the law section, then the car.
    void stepThroughHistory(int from, void (*step)(TfrmKordo&)) {
        frm->SlHistory.Add(ViewHistory::MakeEntry(Law, 1000));
        frm->SlHistory.Add(ViewHistory::MakeEntry(Car, 7043));
        UGlVar::HistCurrItemNo = from;
        step(*frm);
    }
    // "Перейти" in the bookmark list on the only bookmark, one to that node.
    void goToBookmark(const QString& text, int nodeID) {
        frm->SlBookMark.Add(QStringLiteral("Закладка=") + text + QLatin1Char('|') + QString::number(nodeID));
        TfrmGoToBkm dialog(frm->shellState);
        dialog.lbxBookMark->setCurrentRow(0);
        dialog.btnGotoBookMarkClick();
    }

protected:
    // The one row drawn as selected; -1 when none or more than one.
    int markedRow() const {
        int found = -1;
        for (int i = 0; i < frm->Tree.SlPaint.Count(); ++i)
            if (const auto* r = KordoFun::NodeRecOf(frm->Tree.SlPaint, i); r && r->Selected) {
                if (found >= 0)
                    return -1;
                found = i;
            }
        return found;
    }
    // Selects the nomenclature section by a click, so that every jump starts from another node.
    void startOnTheNomenclature() {
        const int row = rowOf(Nomenclature);
        ASSERT_GE(row, 0);
        click(row);
        ASSERT_EQ(UGlVar::TreeRec.SelNodeText, Nomenclature);
        ASSERT_EQ(frm->StBar[4]->text(), Nomenclature);
    }
    // The node reached is the one every part of the window names.
    void expectCurrent(const QString& text, int nodeID) {
        const int row = markedRow();
        ASSERT_GE(row, 0) << "no single row is drawn as selected";
        const auto* marked = KordoFun::NodeRecOf(frm->Tree.SlPaint, row);
        EXPECT_EQ(marked->Text, text);
        EXPECT_EQ(marked->NodeID, nodeID);
        const UGlVar::TTreeRec& t = UGlVar::TreeRec;
        EXPECT_TRUE(t.Selected);
        EXPECT_EQ(t.SelNodeHolderNo, marked->HolderNo);
        EXPECT_EQ(t.SelNodeText, text);
        EXPECT_EQ(UGlVar::NodeRec.HolderNo, marked->HolderNo);
        EXPECT_EQ(UGlVar::NodeRec.Text, text);
        EXPECT_EQ(frm->StBar[3]->text(), QString::number(nodeID));
        EXPECT_EQ(frm->StBar[4]->text(), text);
        TfrmAddBkm bookmark(frm->shellState);
        EXPECT_EQ(bookmark.edBookMark->text(), text);
        EXPECT_EQ(t.SelNodeKodTNVED, marked->KodTNVED); // the goods card's code
        // F4 opens the node reached when it is a closed folder, and nothing else.
        if (marked->ClickType == KordoType::Expanding && !marked->Expanded) {
            const int before = frm->Tree.SlPaint.Count();
            const int nomenclature = rowOf(Nomenclature);
            ASSERT_TRUE(frm->btnOpenNode->isEnabled());
            frm->FormKeyDown(Qt::Key_F4, Qt::NoModifier);
            const int after = rowOf(text);
            ASSERT_GE(after, 0);
            EXPECT_TRUE(KordoFun::NodeRecOf(frm->Tree.SlPaint, after)->Expanded);
            EXPECT_GT(frm->Tree.SlPaint.Count(), before);
            if (nomenclature >= 0 && rowOf(Nomenclature) >= 0) {
                EXPECT_FALSE(KordoFun::NodeRecOf(frm->Tree.SlPaint, rowOf(Nomenclature))->Expanded);
            }
        }
    }
};

TEST_F(CurrentNode, EveryWayToANodeMakesItTheOneCurrentNode) {
    struct Way {
        const char* name;
        QString text;
        int nodeID;
        std::function<void(CurrentNode&)> go;
    };
    const Way ways[] = {
        {"tree click", Law, 1000, [](CurrentNode& f) { f.clickRow(Law); }},
        {"bookmark", Law, 1000, [](CurrentNode& f) { f.goToBookmark(Law, 1000); }},
        {"code bookmark", Car, 7043, [](CurrentNode& f) { f.goToBookmark(Car, 7043); }},
        {"search window", Law, 1000,
         [](CurrentNode& f) {
             TfrmSearch search(f.window().shellState);
             search.cbxWholeWord->setChecked(false);
             search.edSearchString->setEditText(QStringLiteral("Таможенное законодательство"));
             search.SearchString();
             const QList<QListWidgetItem*> hits = search.lbxSearch->findItems(Law, Qt::MatchExactly);
             ASSERT_FALSE(hits.isEmpty());
             search.lbxSearch->setCurrentItem(hits.first());
             ASSERT_TRUE(search.GoToSelected());
         }},
        {"code search", Car, 7043,
         [](CurrentNode& f) {
             TfrmSearch search(f.window().shellState);
             search.edSearchKod->setText(QStringLiteral("8703231981"));
             search.SearchKod();
         }},
        {"history list", Law, 1000,
         [](CurrentNode& f) {
             f.window().SlHistory.Add(ViewHistory::MakeEntry(Law, 1000));
             TfrmHistList list(f.window().shellState);
             list.lbxHistory->setCurrentRow(0);
             list.GoToSelected();
         }},
        {"back", Law, 1000, [](CurrentNode& f) { f.stepThroughHistory(1, &KordoShell::HistPrev); }},
        {"forward", Car, 7043, [](CurrentNode& f) { f.stepThroughHistory(0, &KordoShell::HistNext); }},
        {"second start with a code", Car, 7043,
         [](CurrentNode& f) {
             ASSERT_TRUE(
                 f.window().TakeOverSecondStart({QStringLiteral("kordo"), QStringLiteral(" 8703231981 ")}));
             QTest::qWait(50);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        start();
        ASSERT_NO_FATAL_FAILURE(startOnTheNomenclature());
        way.go(*this);
        expectCurrent(way.text, way.nodeID);
        ui.clear();
    }
}

TEST_F(CurrentNode, AStartWithACodeMakesItTheCurrentNode) {
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo"), QStringLiteral("8703231981")});
    showMainWindow();
    expectCurrent(Car, 7043);
}

} // namespace
