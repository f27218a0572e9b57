// The Qt wait cursor (a state for the whole application, not a stack) and the Yes/No box.

#include "tests/common/TestApp.h"

#include "foundation/ui/QtUi.h"

#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

TEST(QtWaitCursor, SetIsAStateAndRestoreGivesTheDefaultBack) {
    KordoTest::guiApp();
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

TEST(QtMessages, YesNoBoxTakesTheDefaultButtonAndIconAsked) {
    KordoTest::guiApp();
    using platform::ui::YesNoOptions;
    struct Case {
        YesNoOptions options;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {{}, QMessageBox::Yes, QMessageBox::Question},
        {{YesNoOptions::Answer::No, YesNoOptions::Icon::Warning}, QMessageBox::No, QMessageBox::Warning},
        {{YesNoOptions::Answer::No, YesNoOptions::Icon::Question}, QMessageBox::No, QMessageBox::Question},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMessageBox> box(platform::ui::makeYesNoBox("Sure?", "Title", c.options, nullptr));
        EXPECT_EQ(box->text(), "Sure?");
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
        EXPECT_EQ(box->icon(), c.icon);
    }
}
