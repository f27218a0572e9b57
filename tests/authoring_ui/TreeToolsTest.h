#pragma once
// The main window on the demonstration data with the tree tools installed.

#include "authoring/ui/AuthoringCommands.h"
#include "foundation/KordoFunHolder.h"
#include "foundation/UGlVar.h"
#include "shell/ui/KordoShellCommands.h"
#include "tests/common/DemoHomeTest.h"

#include <QAction>

#include <gtest/gtest.h>

namespace KordoTest {

class TreeToolsTest : public DemoHomeTest {
protected:
    void startWithTools(bool debugMode) {
        ASSERT_TRUE(writeFile(file("Setup.ini"), debugMode ? "[Application]\r\nDebugMode=1\r\n" : ""));
        TfrmKordo::Hooks hooks;
        KordoAuthoring::InstallAuthoringCommands(hooks);
        frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")}, std::move(hooks));
        ASSERT_TRUE(frm->Started());
        showMainWindow();
    }

    QAction* act(const char* name) const { return frm->findChild<QAction*>(QLatin1StringView(name)); }

    // Selects the first holder line with that node identifier.
    int selectId(int id) {
        const int h = frm->Tree.FindHolderNoByNodeIDInSlHolder(id);
        EXPECT_GE(h, 0) << id;
        frm->shellState.GoToHolderLine(h, KordoFun::GetNodeLevel(frm->Tree.SlHolder[h]));
        EXPECT_TRUE(UGlVar::TreeRec.Selected);
        EXPECT_EQ(UGlVar::TreeRec.SelNodeHolderNo, h);
        return h;
    }

    // Every visible row and every index list entry points at a line of the right level.
    void expectConsistentTree() {
        const KordoTree& t = frm->Tree;
        for (int i = 0; i < t.SlPaint.Count(); ++i) {
            const KordoType::TNodeRec* r = KordoFun::NodeRecOf(t.SlPaint, i);
            ASSERT_TRUE(r);
            ASSERT_LT(r->HolderNo, t.SlHolder.Count());
            EXPECT_EQ(KordoFun::GetNodeText(t.SlHolder[r->HolderNo]), KordoFun::GetNodeText(t.SlPaint[i]));
        }
        for (int i = 0; i < t.SlLevel1.Count(); ++i)
            EXPECT_EQ(KordoFun::GetNodeLevel(t.SlHolder[t.SlLevel1[i].toInt()]), 1);
    }

    int idAt(int holderNo) const {
        KordoType::TNodeRec r;
        return KordoFun::PrepareSlHolderString(frm->Tree.SlHolder[holderNo], r).NodeID;
    }
};

} // namespace KordoTest
