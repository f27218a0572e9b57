// Qt's dates in Russian on a desktop whose regional settings are not Russian, while the C library
// and the environment keep the desktop's settings. Its own program: the application must not exist
// before the test starts.

#include "tests/common/TestApp.h"

#include "foundation/ui/QtUi.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>

TEST(QtRegionalSettings, QtReadsRussianTheDesktopKeepsItsOwn) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    qputenv("LC_ALL", "C.UTF-8");
    platform::ui::nameRussianToQtBeforeApplication();
    KordoTest::guiApp();
    platform::ui::restoreRegionalSettingsAfterApplication();

    const QLocale system = QLocale::system();
    EXPECT_EQ(system.language(), QLocale::Russian);
    EXPECT_EQ(system.toString(QDate(2026, 12, 12), QLocale::ShortFormat), "12.12.2026");
    EXPECT_EQ(qgetenv("LC_ALL"), "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
}
