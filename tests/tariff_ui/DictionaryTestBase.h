#pragma once
// Window tests of the tariff subsystem on the demonstration dictionary database: a private
// program folder for "Forms.ini" and the histories, the database module opened on the
// demonstration "NsiGtk", scripted messages and fresh choice records.

#include "foundation/TfrmDmKordo.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/common/QStringPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace TariffUiTest {

class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends a key press to a control, as typed.
    static void press(QWidget* w, int key);
    // Runs a modal window: calls act once it is shown, then returns the window's result.
    static int runModal(QDialog& dialog, const std::function<void()>& act);

    QTemporaryDir home;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TfrmDmKordo> dm;

private:
    QByteArray savedHome_;
};

} // namespace TariffUiTest
