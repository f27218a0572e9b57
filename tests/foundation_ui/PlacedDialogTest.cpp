// Dialogs that take their place from "Forms.ini" when shown and write it back when closed.

#include "tests/common/TestApp.h"

#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/ui/TPlacedDialog.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a temporary folder as KORDO_HOME, so that "Forms.ini" is read and written there
// and not in a real home.
class PlacedDialog : public ::testing::Test {
protected:
    void SetUp() override {
        KordoTest::guiApp();
        ASSERT_TRUE(home.isValid());
        // The variable is set first, so SetComVar already runs with the temporary folder as the
        // home.
        qputenv("KORDO_HOME", home.path().toLocal8Bit());
        UComVar::SetComVar();
    }
    void TearDown() override {
        qunsetenv("KORDO_HOME");
        UComVar::ResetForTests();
    }
    void writeForms() {
        platform::ini::IniFile ini;
        ini.fromText("[dlgPlaced]\r\nLeft=30\r\nTop=40\r\nHeight=200\r\nWidth=300\r\n");
        ASSERT_TRUE(ini.saveAs(home.filePath("Forms.ini")));
    }
    QTemporaryDir home;
};

} // namespace

TEST_F(PlacedDialog, ShowRestoresThePlaceAndCloseWritesItBack) {
    using R = ptAppFun::TPlacedDialog::TRestored;
    for (const R restored : {R::PlaceAndSize, R::PlaceOnly}) {
        // A fatal failure inside a helper ends just the helper; this wrapper ends the test too.
        // The file is written anew in each turn because closing the dialog leaves 50,60 in it.
        ASSERT_NO_FATAL_FAILURE(writeForms());
        ptAppFun::TPlacedDialog dlg(nullptr, restored);
        // The object name picks the section "[dlgPlaced]", so it has to be set before show().
        dlg.setObjectName("dlgPlaced");
        // Differs from the kept 300 by 200, so a size restored by mistake would show.
        dlg.resize(250, 150);
        dlg.show();
        // The kept place is the inside's, the border around it the desktop's.
        EXPECT_EQ(dlg.geometry().topLeft(), QPoint(30, 40));
        EXPECT_EQ(dlg.size(), restored == R::PlaceOnly ? QSize(250, 150) : QSize(300, 200));

        dlg.setGeometry(QRect(QPoint(50, 60), dlg.size()));
        dlg.accept();
        const platform::ini::IniFile ini(home.filePath("Forms.ini"));
        EXPECT_EQ(ini.readInteger("dlgPlaced", "Left", 0), 50);
        EXPECT_EQ(ini.readInteger("dlgPlaced", "Top", 0), 60);
        // The width is written in both modes: with PlaceOnly the 300 in the file becomes 250.
        EXPECT_EQ(ini.readInteger("dlgPlaced", "Width", 0), dlg.width());
    }
}

// A dialog without a kept place opens centred over its owner; a kept place, or a place its form
// gives before it is shown, wins.
TEST_F(PlacedDialog, WithoutAKeptPlaceItOpensCentredOverItsOwner) {
    using R = ptAppFun::TPlacedDialog::TRestored;
    QWidget owner;
    // The owner's centre is near 370,290, so a centred dialog of 250 by 150 starts near 245,215,
    // far from both 30,40 and 200,110.
    owner.setGeometry(120, 90, 500, 400);
    owner.show();
    QApplication::processEvents();
    struct Case {
        const char* what;
        bool kept;
        bool movedByTheForm;
        R restored;
    };
    const Case cases[] = {
        {"no kept place", false, false, R::PlaceAndSize},
        {"no kept place, place only", false, false, R::PlaceOnly},
        {"a kept place", true, false, R::PlaceOnly},
        {"placed by the form", false, true, R::PlaceOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a place left by an earlier case would count as a kept one.
        QFile::remove(home.filePath("Forms.ini"));
        if (c.kept) {
            ASSERT_NO_FATAL_FAILURE(writeForms());
        }
        ptAppFun::TPlacedDialog dlg(&owner, c.restored);
        dlg.setObjectName("dlgPlaced");
        dlg.resize(250, 150);
        if (c.movedByTheForm)
            dlg.move(200, 110);
        dlg.show();
        QApplication::processEvents();
        if (c.kept) {
            EXPECT_EQ(dlg.geometry().topLeft(), QPoint(30, 40));
        } else if (c.movedByTheForm) {
            EXPECT_EQ(dlg.geometry().topLeft(), QPoint(200, 110));
        } else {
            const QPoint off = dlg.frameGeometry().center() - owner.frameGeometry().center();
            // The centres are whole pixels, so rounding may shift them: the sum of both offsets
            // may reach 2, such as one pixel each way.
            EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        }
        dlg.reject();
    }
}
