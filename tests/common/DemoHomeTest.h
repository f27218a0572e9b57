#pragma once
// The main window's tests on a private program folder holding a copy of the demonstration data.

#include "shell/ui/TfrmKordo.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestFiles.h"

#include <memory>

namespace KordoTest {

// The demonstration program folder with today's date in the scripted messages, and the main window.
class DemoHomeTest : public DemoFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the main window on the folder, shows it at 700 x 900 and draws its tree.
    void start();
    // Shows the main window at 700 x 900 and draws its tree.
    void showMainWindow();

    std::unique_ptr<TfrmKordo> frm;
};

} // namespace KordoTest
