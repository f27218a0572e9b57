#pragma once
// The main window's tests on a private program folder holding a copy of the demonstration data.

#include "platform/ui/ScriptedUi.h"
#include "shell/ui/TfrmKordo.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QApplication;

namespace KordoTest {

// The one application object of the test program, made on first use under that name.
QApplication& app(const char* name);

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Fresh program globals, scripted messages with today's date, and KORDO_HOME pointing at a
// temporary folder with the demonstration "Data.001" and "NsiGtk" database.
class DemoHomeTest : public ::testing::Test {
protected:
    explicit DemoHomeTest(const char* appName) : appName_(appName) {}

    void SetUp() override;
    void TearDown() override;

    // Opens the main window on the folder, shows it at 700 x 900 and draws its tree.
    void start();
    // Shows the main window at 700 x 900 and draws its tree.
    void showMainWindow();

    QTemporaryDir home;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TfrmKordo> frm;

private:
    const char* appName_;
};

} // namespace KordoTest
