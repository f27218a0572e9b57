// What the tariff's installer sets for the code substitution: the debug command opens the
// correspondence window over the main window, its search goes to a code in the tree and closes
// it; the legal-act engine gets the chain of any code.

#include "acts/SubstChain.h"
#include "tariff/ui/codes/TfrmOpShowSubst.h"
#include "tests/tariff_ui/TariffMainWindowTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class SubstCommand : public KordoTest::TariffMainWindowTest {
protected:
    void TearDown() override {
        acts::SetSubstChainService({});
        TariffMainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(SubstCommand, CorrespondenceWindowGoesToACodeAndTheChainServiceIsInstalled) {
    ASSERT_NO_FATAL_FAILURE(startWithTariffCommands());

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
