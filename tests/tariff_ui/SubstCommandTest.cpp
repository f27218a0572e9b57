// What the tariff's installer sets for the code substitution: the debug command opens the
// correspondence window over the main window, its search goes to a code in the tree and closes
// it; the legal-act engine gets the chain of any code.

#include "acts/SubstChain.h"
#include "foundation/UGlVar.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/ui/TariffCommands.h"
#include "tariff/ui/TfrmOpShowSubst.h"
#include "tests/common/DemoHomeTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class SubstCommand : public KordoTest::DemoHomeTest {
protected:
    void TearDown() override {
        if (frm) {
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            frm->close();
        }
        frm.reset();
        acts::SetSubstChainService({});
        DemoHomeTest::TearDown();
    }
};

} // namespace

TEST_F(SubstCommand, CorrespondenceWindowGoesToACodeAndTheChainServiceIsInstalled) {
    TfrmKordo::Hooks hooks;
    KordoTariff::InstallTariffCommands(hooks);
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")}, std::move(hooks));
    ASSERT_TRUE(frm->Started());
    showMainWindow();

    bool overMainWindow = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmOpShowSubst*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        overMainWindow = w->parentWidget() == frm.get();
        w->edNewCode->setText(QStringLiteral("0101 21 000 0"));
        w->btnSearch->click(); // found: the window closes
    });
    ASSERT_TRUE(frm->hooks.ShowSubstCodes);
    frm->hooks.ShowSubstCodes();
    EXPECT_TRUE(overMainWindow);
    EXPECT_EQ(UGlVar::TreeRec.SelNodeKodDEI, "796"); // the node of 0101210000 is selected

    const auto chain = acts::SubstChainFor(QStringLiteral("0207139901"));
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].Cod2022, "0207139900");
}
