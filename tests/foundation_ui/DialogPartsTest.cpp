/*
 * Checks the dialog buttons made by AddButton and the helper ClickFocusedButton. AddButton puts a
 * named button into a dialog and its layout, and its ReturnKey argument decides whether Return
 * clicks the button by itself. ClickFocusedButton serves the dialog's own key handling: it clicks
 * the button that has the focus and returns whether there was one.
 */
#include "foundation/ui/DialogParts.h"
#include "tests/common/TestApp.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEST(DialogParts, ButtonsCarryTheirNameAndReturnClicksOnlyWhereAsked) {
    KordoTest::guiApp();
    struct Case {
        DialogParts::ReturnKey returnKey;
        int clicksOnReturn;
    };
    const Case cases[] = {{DialogParts::ReturnKey::LeftToDialog, 0},
                          {DialogParts::ReturnKey::ClicksWhenFocused, 1}};
    for (const Case& c : cases) {
        QDialog dialog;
        auto* row = new QHBoxLayout(&dialog);
        QPushButton* b =
            DialogParts::AddButton(&dialog, row, "btnGo", QStringLiteral("Перейти"), c.returnKey);
        EXPECT_EQ(b->objectName(), "btnGo");
        EXPECT_EQ(b->text(), QStringLiteral("Перейти"));
        EXPECT_EQ(b->parent(), &dialog);
        EXPECT_EQ(row->indexOf(b), 0);
        int clicks = 0;
        QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
        dialog.show();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(clicks, c.clicksOnReturn);
        // The dialog's own key handling can still click the focused button.
        EXPECT_TRUE(DialogParts::ClickFocusedButton(&dialog));
        // One click more than Return made: 0 + 1 for LeftToDialog, 1 + 1 for ClicksWhenFocused.
        EXPECT_EQ(clicks, c.clicksOnReturn + 1);
    }
}

TEST(DialogParts, ClickFocusedButtonIgnoresOtherControls) {
    KordoTest::guiApp();
    QDialog dialog;
    auto* row = new QHBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    row->addWidget(edit);
    DialogParts::AddButton(&dialog, row, "btnOk", QStringLiteral("OK"));
    dialog.show();
    // The dialog does hold a button, but the focus decides: with the edit focused the result is
    // false.
    edit->setFocus();
    EXPECT_FALSE(DialogParts::ClickFocusedButton(&dialog));
}
