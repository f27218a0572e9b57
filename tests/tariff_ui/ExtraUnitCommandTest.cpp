// The main window's extra-unit command on a demonstration node, as the tariff's installer sets it.

#include "foundation/UGlVar.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/ui/TariffCommands.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

namespace {

class ExtraUnit : public KordoTest::DemoHomeTest {
protected:
    void TearDown() override {
        if (frm) {
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            frm->close();
        }
        frm.reset();
        DemoHomeTest::TearDown();
    }
};

} // namespace

TEST_F(ExtraUnit, ShowsTheFullNameOfTheNodesUnit) {
    TfrmKordo::Hooks hooks;
    KordoTariff::InstallTariffCommands(hooks);
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")}, std::move(hooks));
    ASSERT_TRUE(frm->Started());
    showMainWindow();
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(QStringLiteral("0101210000"), false));
    ASSERT_EQ(UGlVar::TreeRec.SelNodeKodDEI, "796");
    ui.clear();
    frm->hooks.EdIzm();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, QString::fromUtf8("Количество штук"));
}
