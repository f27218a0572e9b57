// The main window's place in "Setup.ini" over restarts: the window's inside is where the file
// says, and exit writes the inside back, whatever border the desktop draws around it.

#include "platform/ini/IniFile.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>

namespace {

class MainWindowPlace : public KordoTest::DemoHomeTest {};

} // namespace

TEST_F(MainWindowPlace, ThePlaceSurvivesRestartsUnchanged) {
    const QRect kept(100, 60, 600, 500);
    KordoTest::writeFile(home.filePath("Setup.ini"),
                         QStringLiteral("[Application]\r\nKordoLeft=%1\r\nKordoTop=%2\r\n"
                                        "KordoWidth=%3\r\nKordoHeight=%4\r\n")
                             .arg(kept.x())
                             .arg(kept.y())
                             .arg(kept.width())
                             .arg(kept.height())
                             .toUtf8());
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
