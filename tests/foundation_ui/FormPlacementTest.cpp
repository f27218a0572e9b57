// Window places of forms kept in "Forms.ini": corrected onto the screen on save and restore.

#include "tests/common/TestApp.h"

#include "foundation/ui/ptAppFunForms.h"
#include "platform/ini/IniFile.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FormPlacement : public ::testing::Test {
protected:
    // The application comes first: neither the screen nor a QWidget can be used without it.
    void SetUp() override {
        KordoTest::guiApp();
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        screenWidth = size.width();
        screenHeight = size.height();
        form = std::make_unique<QWidget>();
        form->setObjectName("frmGoodInfo");
        file = dir.path() + "/Forms.ini";
    }
    void place(int left, int top, int width, int height) {
        form->move(left, top);
        form->resize(width, height);
    }
    // Replaces the text of "Forms.ini" for a test. The function returns void because ASSERT_TRUE
    // can leave only such functions.
    void writeForms(const QString& text) {
        platform::ini::IniFile ini;
        ini.fromText(text);
        ASSERT_TRUE(ini.saveAs(file));
    }
    // A folder of its own for each test, removed with the fixture, so "Forms.ini" does not exist
    // until a test writes it.
    QTemporaryDir dir;
    QString file;
    // A pointer, because fixture members are constructed before SetUp runs, when there may be no
    // application for a widget yet.
    std::unique_ptr<QWidget> form;
    int screenWidth = 0;
    int screenHeight = 0;
};

} // namespace

TEST_F(FormPlacement, SaveCorrectsAppliesAndWritesInOrder) {
    writeForms("[frmGoodInfo]\r\nDefFontSize=14\r\n[frmOther]\r\nLeft=7\r\n");
    // Top -5 lies above the screen and height 50 is below the minimum of 100, so saving must turn
    // them into 0 and 100, on the form as well as in the file.
    place(10, -5, 300, 50);
    ASSERT_TRUE(ptAppFun::SaveFormPlacement(form.get(), file));

    EXPECT_EQ(form->pos(), QPoint(10, 0));
    EXPECT_EQ(form->size(), QSize(300, 100));
    const platform::ini::IniFile ini(file);
    // The key already in the section stays first and the four new ones follow in the order they
    // are written. The section of the other form must survive the save too.
    EXPECT_EQ(ini.keys("frmGoodInfo"), QStringList({"DefFontSize", "Left", "Top", "Height", "Width"}));
    EXPECT_EQ(ini.readString("frmGoodInfo", "Top", ""), "0");
    EXPECT_EQ(ini.readString("frmGoodInfo", "Height", ""), "100");
    EXPECT_EQ(ini.readString("frmGoodInfo", "Left", ""), "10");
    EXPECT_EQ(ini.readString("frmGoodInfo", "Width", ""), "300");
    EXPECT_EQ(ini.readInteger("frmOther", "Left", 0), 7);
}

TEST_F(FormPlacement, RestoreBringsAPlaceAtTheScreenEdgeBack) {
    // The section name is in capitals while the form is "frmGoodInfo", so the lookup must ignore
    // case. Left is 25 pixels from the right edge, 775 on a screen 800 wide. Such a place goes
    // back to 0 and is not just shifted until the 400 pixels fit. Height 50 is raised to 100.
    writeForms(
        QString("[FRMGOODINFO]\r\nLeft=%1\r\nTop=30\r\nHeight=50\r\nWidth=400\r\n").arg(screenWidth - 25));
    place(5, 6, 200, 150);
    ptAppFun::RestoreFormPlacement(form.get(), file);
    EXPECT_EQ(form->pos(), QPoint(0, 30));
    EXPECT_EQ(form->size(), QSize(400, 100));

    // Moved away again, so that the second restore has to do the work itself. It must take the
    // position from the file and leave the size at 200 x 150.
    place(5, 6, 200, 150);
    ptAppFun::RestoreFormPlacementOnly(form.get(), file);
    EXPECT_EQ(form->pos(), QPoint(0, 30));
    EXPECT_EQ(form->size(), QSize(200, 150));
}

TEST_F(FormPlacement, RestoredSizeStaysWithinTheScreens) {
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The width is the largest 32-bit int, so adding any positive left to it would overflow. The
    // restored size must be exactly the available area.
    writeForms("[frmGoodInfo]\r\nLeft=0\r\nTop=0\r\nHeight=20000\r\nWidth=2147483647\r\n");
    ptAppFun::RestoreFormPlacement(form.get(), file);
    EXPECT_EQ(form->size(), available);

    const struct {
        int width, height;
        QSize clamped;
    } cases[] = {
        {20000, 20000, available},
        {-5, 0, QSize(100, 100)},
        {300, 200, QSize(300, 200)},
        {available.width() + 1, 150, QSize(available.width(), 150)},
    };
    for (const auto& c : cases) {
        // Copies, because ClampWindowSizeToScreens changes its arguments in place. The lower limit
        // is 100 for both sides, so -5 x 0 becomes 100 x 100; the upper one is the available area,
        // so a width one pixel over it loses that pixel and the height of 150 stays.
        int width = c.width, height = c.height;
        ptAppFun::ClampWindowSizeToScreens(width, height);
        EXPECT_EQ(QSize(width, height), c.clamped) << c.width << " x " << c.height;
    }
}

// A place saved on a bigger screen (the calculator at 700,300 on 1280 x 1024) comes back wholly on
// this screen's available area, shrunk where it is larger; a place-only restore moves the window
// the same way and shrinks it only when it is larger than the area.
TEST_F(FormPlacement, PlaceSavedOnABiggerScreenComesBackWhollyOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        int left, top, width, height;
        bool onlyPosition;
    };
    const Case cases[] = {
        {"calculator saved at 1280x1024", 700, 300, 760, 640, false},
        {"larger than any screen", 300, 200, 3000, 2000, false},
        {"fits: kept as saved", 10, 20, 300, 200, false},
        {"place only", 700, 300, 0, 0, true},
    };
    for (const Case& c : cases) {
        writeForms(QString("[frmGoodInfo]\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                       .arg(c.left)
                       .arg(c.top)
                       .arg(c.width)
                       .arg(c.height));
        // The cases share one form, so its place is reset before each. 400 x 300 is also the size
        // the place-only case must keep; the zeros in its row would show if the size were read
        // from the file.
        place(0, 0, 400, 300);
        if (c.onlyPosition)
            ptAppFun::RestoreFormPlacementOnly(form.get(), file);
        else
            ptAppFun::RestoreFormPlacement(form.get(), file);
        const QRect placed(form->pos(), form->size());
        EXPECT_TRUE(area.contains(placed)) << c.what;
        const QSize wanted = c.onlyPosition ? QSize(400, 300) : QSize(c.width, c.height);
        EXPECT_EQ(form->size(), wanted.boundedTo(area.size())) << c.what;
        // A wanted rectangle that fits must stay exactly where it was saved. Otherwise the window
        // must touch the right or bottom edge; the + 1 is there because QRect::right() is left +
        // width - 1. On an area of 800 x 600 at 0,0 the calculator shrinks to 760 x 600 and moves
        // to 40,0, and 40 + 760 = 799 + 1.
        if (area.contains(QRect(QPoint(c.left, c.top), wanted)))
            EXPECT_EQ(form->pos(), QPoint(c.left, c.top)) << c.what;
        else
            EXPECT_TRUE(form->x() + form->width() == area.right() + 1 ||
                        form->y() + form->height() == area.bottom() + 1)
                << c.what << ": moved only as far as needed";
    }
}

TEST_F(FormPlacement, MissingOrDamagedKeysKeepTheCurrentValues) {
    // Left is not a number, so the current 40 stays. Top is a number but lies just below the
    // screen, so it becomes 0 and not the current 50. Height and Width are missing, so the size
    // stays 250 x 260.
    writeForms(QString("[frmGoodInfo]\r\nLeft=abc\r\nTop=%1\r\n").arg(screenHeight));
    place(40, 50, 250, 260);
    ptAppFun::RestoreFormPlacement(form.get(), file);
    EXPECT_EQ(form->pos(), QPoint(40, 0));
    EXPECT_EQ(form->size(), QSize(250, 260));
}

TEST_F(FormPlacement, FormWithoutNameIsNotSaved) {
    QWidget unnamed;
    // The object name is the section name, so without one there is nowhere to save: the result is
    // false and no file appears.
    EXPECT_FALSE(ptAppFun::SaveFormPlacement(&unnamed, file));
    EXPECT_FALSE(QFile::exists(file));
    // This form has a name, but the folder does not exist; the failed write must be reported as
    // false.
    EXPECT_FALSE(ptAppFun::SaveFormPlacement(form.get(), dir.path() + "/no/such/folder/Forms.ini"));
}
