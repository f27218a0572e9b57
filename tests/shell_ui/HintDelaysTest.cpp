// The program's hint timing.

#include "shell/ui/HintDelays.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>

// Installs the hint timing on the shared application, reads the wake-up delay back through its
// style, then checks that a button's own hint text appears.
TEST(HintDelays, HintsWakeAfter250MsAndShowTheControlsHint) {
    QApplication& app = KordoTest::guiApp();
    HintDelays::Install(app);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);

    QPushButton button(QStringLiteral("Кнопка"));
    button.setToolTip(QStringLiteral("Подсказка"));
    button.show();
    // Sending the event directly shows the hint without waiting out the delay.
    QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QApplication::sendEvent(&button, &hint));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Подсказка"));
}
