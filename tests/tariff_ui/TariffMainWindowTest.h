#pragma once
// The main window on the demonstration folder with the tariff's commands installed, closed
// without its exit question after each test.

#include "foundation/UGlVar.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/ui/TariffCommands.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

namespace KordoTest {

class TariffMainWindowTest : public DemoHomeTest {
protected:
    void TearDown() override {
        if (frm) {
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            frm->close();
        }
        frm.reset();
        DemoHomeTest::TearDown();
    }

    // Opens and shows the main window with the tariff's commands installed.
    void startWithTariffCommands() {
        TfrmKordo::Hooks hooks;
        KordoTariff::InstallTariffCommands(hooks);
        frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")}, std::move(hooks));
        ASSERT_TRUE(frm->Started());
        showMainWindow();
    }
};

} // namespace KordoTest
