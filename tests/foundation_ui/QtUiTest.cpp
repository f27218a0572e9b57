// The Qt wait cursor: a state for the whole application, not a stack.

#include "WidgetTestApp.h"

#include "foundation/ui/QtUi.h"

#include <QCursor>
#include <gtest/gtest.h>

TEST(QtWaitCursor, SetIsAStateAndRestoreGivesTheDefaultBack) {
    widgetTestApp();
    platform::ui::QtWaitCursor cursor;
    cursor.set();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    cursor.set();
    cursor.restore();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    cursor.restore();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
