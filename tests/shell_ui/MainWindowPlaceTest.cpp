// The main window's place in "Setup.ini" over restarts: the window's inside is where the file
// says, and exit writes the inside back, whatever border the desktop draws around it.

#include "foundation/ui/ptAppFunForms.h"
#include "platform/ini/IniFile.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>

namespace {

class MainWindowPlace : public KordoTest::DemoHomeTest {
protected:
    // Writes the main window's kept place into "Setup.ini".
    void keepPlace(const QRect& kept) {
        KordoTest::writeFile(home.filePath("Setup.ini"),
                             QStringLiteral("[Application]\r\nKordoLeft=%1\r\nKordoTop=%2\r\n"
                                            "KordoWidth=%3\r\nKordoHeight=%4\r\n")
                                 .arg(kept.x())
                                 .arg(kept.y())
                                 .arg(kept.width())
                                 .arg(kept.height())
                                 .toUtf8());
    }
};

} // namespace

TEST_F(MainWindowPlace, ThePlaceSurvivesRestartsUnchanged) {
    const QRect kept(100, 60, 600, 500);
    keepPlace(kept);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
        ASSERT_TRUE(frm->Started());
        frm->show();
        QApplication::processEvents();
        ASSERT_FALSE(frm->frameGeometry() == frm->geometry()) << "the platform draws no border to test with";
        EXPECT_EQ(frm->geometry(), kept);
        ui.answerNext(true);
        frm->close();
        ASSERT_FALSE(frm->isVisible());
        frm.reset();
        const platform::ini::IniFile setup(home.filePath("Setup.ini"));
        EXPECT_EQ(QRect(setup.readInteger("Application", "KordoLeft", 0),
                        setup.readInteger("Application", "KordoTop", 0),
                        setup.readInteger("Application", "KordoWidth", 0),
                        setup.readInteger("Application", "KordoHeight", 0)),
                  kept);
    }
}

// Kept at the screen's corner, the main window comes back at the corner after every restart,
// although it is placed before its border is known: a desktop whose border differs from the one
// assumed is stood in for by assuming another border than the offscreen platform draws.
TEST_F(MainWindowPlace, APlaceAtTheCornerSurvivesRestarts) {
    QPoint border;
    {
        QWidget probe;
        probe.show();
        QApplication::processEvents();
        border = probe.geometry().topLeft() - probe.frameGeometry().topLeft();
        ASSERT_FALSE(border.isNull()) << "the platform draws no border to test with";
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect kept(area.topLeft() + border, QSize(600, 500));
    keepPlace(kept);
    ptAppFun::SetAssumedFrame(QMargins(4, 30, 4, 4));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")});
        ASSERT_TRUE(frm->Started());
        frm->show();
        QApplication::processEvents();
        EXPECT_EQ(frm->geometry(), kept);
        EXPECT_EQ(frm->frameGeometry().topLeft(), area.topLeft());
        ui.answerNext(true);
        frm->close();
        frm.reset();
        const platform::ini::IniFile setup(home.filePath("Setup.ini"));
        EXPECT_EQ(QPoint(setup.readInteger("Application", "KordoLeft", 0),
                         setup.readInteger("Application", "KordoTop", 0)),
                  kept.topLeft());
    }
    ptAppFun::SetAssumedFrame(std::nullopt);
}
