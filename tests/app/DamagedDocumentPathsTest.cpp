// A document whose archive entry is damaged is said to be so by every way of reaching it, in the
// words the tree uses, and no viewer changes its page: never an empty page without a word.

#include "ProgramWindows.h"

#include "foundation/DamagedData.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"
#include "shell/KordoTree.h"
#include "shell/ui/KordoShellCommands.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/TfrmGoToBkm.h"
#include "shell/ui/TfrmHistList.h"
#include "shell/ui/TfrmSearch.h"
#include "tests/common/DemoArchive.h"
#include "tests/common/ProgramViewerHub.h"
#include "tests/common/TestFiles.h"
#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/TfrmPeViewer.h"
#include "viewer/ui/ViewerHub.h"
#include "viewer/ui/ViewerPanel.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include <functional>

namespace {

using KordoTest::ProgramWindowsTest;

// The same entry is reached by this archive name, by its tree node (the text and ID below) and by
// the link with an anchor, so the three must keep naming one document.
const QString Damaged = QStringLiteral("RQ000106.htm");
const QString DamagedNodeText = QStringLiteral("Приложение 1. Демонстрационное положение");
const int DamagedNodeID = 1015;
const QString Linking = QStringLiteral("RQ000105.htm"); // links to the damaged document
const QString DamagedLink = QStringLiteral("RQ000106.htm#прил1");

// Each helper works on the program that startProgram last made, and the test makes a new one for
// every case. An ASSERT inside a helper leaves only that helper, so callers need
// ASSERT_NO_FATAL_FAILURE around the call to stop as well.
class DamagedDocumentPaths : public ProgramWindowsTest {
protected:
    ViewerHub* hub() const { return KordoTest::ProgramViewerHub(); }
    ViewerPanel* mainPanel() const { return hub()->DocView()->panel(); }
    // Needs an extra window already open, since last() on an empty list is invalid. The last entry
    // is taken to be the newest window, which show() confirms by its document name.
    ViewerPanel* framePanel() const { return hub()->OpenFrames().last()->frViewFrame(); }
    // Opens a document as the main window's "Документ" commands do.
    void show(const QString& name, bool extraWindow = false) const {
        frm->hooks.ShowNodeFile(name, extraWindow);
        ASSERT_TRUE(hub());
        ASSERT_EQ((extraWindow ? framePanel() : mainPanel())->shown().name, name);
    }
    // Damages the entry in the archive file and opens it again, as a start after the damage would.
    void damage() {
        // Runs after a case's preparation, so the pages shown and the Back and Forward steps come
        // from a whole archive and only the next reading meets the damage.
        ASSERT_TRUE(KordoTest::damageArchiveEntry(file("Data.001"), Damaged));
        ASSERT_TRUE(frm->UnZipHtml.open(file("Data.001")));
    }
    // Double-clicks the tree's row of the damaged document's node, which must be in view.
    void doubleClickDamagedNode() const {
        // The ID leads to a holder number, and that to a row of SlPaint, whose rectangle gives the
        // place to click. A node that is not among the painted rows gives a negative row and fails
        // here, before any click.
        const int holderNo = frm->Tree.FindHolderNoByNodeIDInSlHolder(DamagedNodeID);
        const int row = KordoTree::FindItemByHolderNo(frm->Tree.SlPaint, holderNo);
        ASSERT_GE(row, 0);
        const KordoType::TNodeRec* r = KordoFun::NodeRecOf(frm->Tree.SlPaint, row);
        // A point 40 pixels in from the row's left edge and halfway down: with Top 20 and Bottom
        // 40, y is 30. It is computed before the clicks, so r is not read again after them.
        const QPoint p(r->NodeRect.Left + 40, (r->NodeRect.Top + r->NodeRect.Bottom) / 2);
        QTest::mouseClick(frm->TreeView->PBox, Qt::LeftButton, {}, p);
        QTest::mouseDClick(frm->TreeView->PBox, Qt::LeftButton, {}, p);
    }
    // Every viewer window's shown name and title, and the main viewer's current name.
    QStringList viewers() const {
        // The result is compared before and after the damaged document is reached. With no hub it
        // is this one name; otherwise each window adds a line such as "RQ000105.htm: " and its
        // title.
        QStringList out{UGlVar::CurrShowFile};
        if (!hub())
            return out;
        // The main viewer may be absent, as when only an extra window was opened, so this result
        // is checked for null, unlike in mainPanel().
        if (TfrmDocView* v = hub()->DocView(false))
            out << v->panel()->shown().name + QStringLiteral(": ") + v->panel()->DocumentTitle();
        // A window opened in vain for the damaged document would add a line here, so the
        // comparison catches that as well as a changed page.
        for (TFrameViewForm* f : hub()->OpenFrames())
            out << f->frViewFrame()->shown().name + QStringLiteral(": ") + f->frViewFrame()->DocumentTitle();
        return out;
    }
};

TEST_F(DamagedDocumentPaths, EveryPathSaysTheDamageAndKeepsThePageShown) {
    // Every case splits in two because the damage is done between before and reach. Whatever needs
    // the document readable, such as filling a viewer's history, belongs in before.
    const struct {
        const char* path;
        std::function<void()> before; // with the archive whole
        std::function<void()> reach;  // once the entry is damaged
    } cases[] = {
        {"a double click in the tree",
         [this] {
             show(Linking);
             // Brings the node into the painted rows, which doubleClickDamagedNode() requires.
             ASSERT_TRUE(
                 frm->shellState.GoToHolderLine(frm->Tree.FindHolderNoByNodeIDInSlHolder(DamagedNodeID), 4));
         },
         [this] { doubleClickDamagedNode(); }},
        {"the search window's \"Открыть\"", [this] { show(Linking); },
         [this] {
             KordoShell::Search(*frm);
             auto* w = frm->findChild<TfrmSearch*>();
             ASSERT_TRUE(w);
             w->edSearchString->setEditText(Damaged);
             w->SearchString();
             ASSERT_EQ(w->lbxSearch->count(), 1);
             w->lbxSearch->setCurrentRow(0);
             w->OpenSelectedDoc();
         }},
        {"a bookmark, then its node",
         [this] {
             show(Linking);
             // The stored line is name=node text|node ID, here ending in "|1015".
             frm->SlBookMark.Add(QStringLiteral("Положение=") + DamagedNodeText + QStringLiteral("|") +
                                 QString::number(DamagedNodeID));
         },
         [this] {
             TfrmGoToBkm dlg(frm->shellState);
             dlg.lbxBookMark->setCurrentRow(0);
             dlg.btnGotoBookMarkClick();
             ASSERT_EQ(dlg.result(), QDialog::Accepted);
             // The jump itself opens no document here; it has to bring the node into view for this
             // double click to find its row.
             doubleClickDamagedNode();
         }},
        {"the history list, then its node",
         [this] {
             show(Linking);
             // A history line has no name of its own: node text, "=", then the ID, so it ends in
             // "=1015".
             frm->SlHistory.Insert(0, DamagedNodeText + QStringLiteral("=") + QString::number(DamagedNodeID));
         },
         [this] {
             TfrmHistList dlg(frm->shellState);
             dlg.lbxHistory->setCurrentRow(0);
             dlg.GoToSelected();
             ASSERT_EQ(dlg.result(), QDialog::Accepted);
             doubleClickDamagedNode();
         }},
        {"a link in the main viewer", [this] { show(Linking); },
         [this] { mainPanel()->HotSpotClick(DamagedLink, false); }},
        {"a link with Ctrl in the main viewer", [this] { show(Linking); },
         [this] { mainPanel()->HotSpotClick(DamagedLink, true); }},
        {"a link in an extra window", [this] { show(Linking, true); },
         [this] { framePanel()->HotSpotClick(DamagedLink, false); }},
        {"a link in the earlier-editions window",
         [this] {
             show(Linking);
             mainPanel()->HotSpotClick(QStringLiteral("PrevEdit_RQ000105_1"), false);
         },
         [this] { hub()->PeViewer()->HotSpotClick(DamagedLink); }},
        {"Back in the main viewer",
         [this] {
             // Opened first, while still readable, so that it lies one step behind the linking
             // document for Back.
             show(Damaged);
             show(Linking);
         },
         [this] { mainPanel()->Back(); }},
        {"Forward in the main viewer",
         [this] {
             show(Linking);
             mainPanel()->HotSpotClick(DamagedLink, false);
             // Going back leaves the damaged document one step ahead, which gives Next() somewhere
             // to go.
             mainPanel()->Back();
         },
         [this] { mainPanel()->Next(); }},
        {"Back in an extra window",
         [this] {
             show(Damaged, true);
             framePanel()->HotSpotClick(QStringLiteral("RQ000105.htm"), false);
         },
         [this] { framePanel()->Back(); }},
    };
    // Built from the entry name without an anchor, so the link cases must report the document and
    // not "#прил1".
    const QString said = DamagedData::DamagedDataMessage({DamagedData::DamagedEntryFault(Damaged)});
    const QByteArray whole = KordoTest::readFile(file("Data.001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(c.before());
        // Taken before the damage, so it records the pages as the whole archive gave them.
        const QStringList shown = viewers();
        ASSERT_NO_FATAL_FAILURE(damage());
        // Drops messages from the preparation; what remains must come from the case's own step.
        ui.clear();
        ASSERT_NO_FATAL_FAILURE(c.reach());
        // Comparing the whole list rejects silence, a different wording and the same message said
        // twice.
        EXPECT_EQ(ui.messageTexts(), QStringList{said});
        EXPECT_EQ(viewers(), shown);
        // The next start finds the archive whole again.
        UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
        // The program is destroyed before its archive file is overwritten, and the restored bytes
        // let the next case start undamaged.
        frm.reset();
        ASSERT_TRUE(KordoTest::writeFile(file("Data.001"), whole));
    }
}

} // namespace
