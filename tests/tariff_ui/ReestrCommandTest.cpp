// The main window opens the register window, as the tariff's installer sets it: from its menu,
// its toolbar and a double click on a register node.

#include "foundation/KordoFunHolder.h"
#include "shell/ui/KordoShellCommands.h"
#include "shell/ui/KordoTreeView.h"
#include "tariff/ui/register/TfrmReestrTC.h"
#include "tests/tariff_ui/TariffMainWindowTest.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ReestrCommand : public KordoTest::TariffMainWindowTest {
protected:
    // Runs open and reports whether a register window over the main window came up (it is closed
    // with Escape).
    bool opensRegister(const std::function<void()>& open) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TfrmReestrTC*>(QApplication::activeModalWidget());
            if (!w)
                return;
            seen = w->parentWidget() == frm.get();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w->edG33, &escape);
        });
        open();
        return seen;
    }
};

} // namespace

TEST_F(ReestrCommand, MenuToolbarAndRegisterNodeOpenTheRegisterWindow) {
    ASSERT_NO_FATAL_FAILURE(startWithTariffCommands());

    for (const char* name : {"btnShowRtc", "miShowRtc"}) {
        auto* action = frm->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(opensRegister([action] { action->trigger(); })) << name;
    }

    int node = -1;
    for (int i = 0; i < frm->Tree.SlHolder.Count() && node < 0; ++i)
        if (frm->Tree.SlHolder[i].contains(QStringLiteral("|93|")))
            node = i;
    ASSERT_GE(node, 0) << "the demonstration tree has a register node";
    ASSERT_TRUE(frm->shellState.GoToHolderLine(node, frm->Tree.SlHolder[node].section(u'|', 0, 0).toInt()));
    int row = -1;
    for (int i = 0; i < frm->Tree.SlPaint.Count() && row < 0; ++i)
        if (const KordoType::TNodeRec* r = KordoFun::NodeRecOf(frm->Tree.SlPaint, i);
            r && r->HolderNo == node)
            row = i;
    ASSERT_GE(row, 0);
    const KordoType::TNodeRec* r = KordoFun::NodeRecOf(frm->Tree.SlPaint, row);
    const QPoint p(r->NodeRect.Left + 40, (r->NodeRect.Top + r->NodeRect.Bottom) / 2);
    EXPECT_TRUE(opensRegister([this, p] { QTest::mouseDClick(frm->TreeView->PBox, Qt::LeftButton, {}, p); }));
}
