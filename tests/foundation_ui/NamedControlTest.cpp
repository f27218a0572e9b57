/*
 * Checks the helper that creates a control of a given type under a form and sets its object name.
 * Arguments after the name go to the control's constructor, ahead of the parent. The form owns the
 * controls, so they are deleted with it.
 */
#include "foundation/ui/NamedControl.h"
#include "tests/common/TestApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A form's own control type with a constructor of its own.
class TCodeEdit : public QLineEdit {
public:
    // The parent comes last, as in Qt's own widgets; a type made through the helper with extra
    // arguments needs this order.
    TCodeEdit(int maxDigits, QWidget* parent) : QLineEdit(parent) { setMaxLength(maxDigits); }
};

} // namespace

TEST(NamedControl, MakesTheControlUnderTheFormWithItsNameAndArguments) {
    KordoTest::guiApp();
    QWidget form;
    QLineEdit* edG33 = named<QLineEdit>(&form, "edG33");
    auto* btnClose = named<QPushButton>(&form, "btnClose", QStringLiteral("Закрыть"));
    auto* lblInfo = named<QLabel>(&form, "lblInfo", QStringLiteral("Код товара"));
    auto* cbNew = named<QCheckBox>(&form, "cbNew", QStringLiteral("Новая"));
    auto* edKod = named<TCodeEdit>(&form, "edKod", 10);

    // Paired with the names below by index, so both lists must keep the same order.
    const QList<QWidget*> made = {edG33, btnClose, lblInfo, cbNew, edKod};
    const QStringList names = {"edG33", "btnClose", "lblInfo", "cbNew", "edKod"};
    for (int i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->parent(), &form) << names[i].toStdString();
        EXPECT_EQ(made[i]->objectName(), names[i]);
        EXPECT_EQ(form.findChild<QWidget*>(names[i]), made[i]);
    }
    EXPECT_EQ(btnClose->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(lblInfo->text(), QStringLiteral("Код товара"));
    EXPECT_EQ(cbNew->text(), QStringLiteral("Новая"));
    // QLineEdit allows 32767 characters by default, so 10 shows that the argument reached the
    // constructor.
    EXPECT_EQ(edKod->maxLength(), 10);
}
