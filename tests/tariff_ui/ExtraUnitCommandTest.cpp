// The main window's extra-unit command on a demonstration node, as the tariff's installer sets it.

#include "tests/tariff_ui/TariffMainWindowTest.h"

#include <gtest/gtest.h>

using ExtraUnit = KordoTest::TariffMainWindowTest;

TEST_F(ExtraUnit, ShowsTheFullNameOfTheNodesUnit) {
    ASSERT_NO_FATAL_FAILURE(startWithTariffCommands());
    ASSERT_TRUE(frm->Tree.FindKodTNVED10FromTree(QStringLiteral("0101210000"), false));
    ASSERT_EQ(UGlVar::TreeRec.SelNodeKodDEI, "796");
    ui.clear();
    frm->hooks.EdIzm();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, QString::fromUtf8("Количество штук"));
}
