// The Qt wait cursor (a state for the whole application, not a stack) and the Yes/No box.

#include "tests/common/TestApp.h"

#include "foundation/ui/QtUi.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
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
    // Qt's own override cursors are a stack, where two sets need two restores. Here one restore
    // after two sets must leave no override at all.
    cursor.set();
    cursor.restore();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A restore with nothing set must do nothing.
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
    // Empty options mean Yes and the question icon. The last two cases share the answer No but
    // differ in the icon, so the two options are seen to work apart from each other.
    const Case cases[] = {
        {{}, QMessageBox::Yes, QMessageBox::Question},
        {{YesNoOptions::Answer::No, YesNoOptions::Icon::Warning}, QMessageBox::No, QMessageBox::Warning},
        {{YesNoOptions::Answer::No, YesNoOptions::Icon::Question}, QMessageBox::No, QMessageBox::Question},
    };
    for (const Case& c : cases) {
        // The box has no parent, so the pointer here is its one owner.
        std::unique_ptr<QMessageBox> box(platform::ui::makeYesNoBox("Sure?", "Title", c.options, nullptr));
        EXPECT_EQ(box->text(), "Sure?");
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // defaultButton() gives the button widget; standardButton() turns it back into the enum
        // value.
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
        EXPECT_EQ(box->icon(), c.icon);
    }
}

// Qt's own texts in Russian: the standard buttons of a question, the file dialog's captions and
// a line's context menu; day names follow the Russian locale. A missing translation says where
// it was looked for.
TEST(QtRussian, StandardButtonsFileDialogAndContextMenuSpeakRussian) {
    KordoTest::guiApp();
    QString error;
    // Installed before the widgets below are made, so they take their texts in Russian from the
    // start.
    ASSERT_TRUE(platform::ui::installQtRussian(&error)) << error.toStdString();

    std::unique_ptr<QMessageBox> box(platform::ui::makeYesNoBox("Продолжить?", "КОРДО", {}, nullptr));
    // The ampersand marks the shortcut letter and is dropped, so its position does not matter.
    EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&'), "Да");
    EXPECT_EQ(box->button(QMessageBox::No)->text().remove('&'), "Нет");

    QFileDialog dialog(nullptr, "Открыть", QDir::tempPath());
    // A native dialog has no Qt child widgets to find; with this option Qt builds its own, whose
    // labels and buttons can be read by object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    // Compared with the English source text alone, so the exact Russian wording stays free.
    EXPECT_NE(lookIn->text(), "Look in:");
    const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'), "Отмена");

    QLineEdit line;
    // Qt leaves the menu to the caller to delete.
    std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text().remove('&');
    // filter() looks for a part of the text, so a key sequence after the caption does no harm.
    EXPECT_FALSE(texts.filter("Копировать").isEmpty()) << texts.join(", ").toStdString();

    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Папка");
    // The pattern is translated before the argument goes in, which lets the word order change: "%1
    // File" becomes "Файл ZIP".
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg("ZIP"), "Файл ZIP");
    EXPECT_EQ(QLocale().dayName(1), "понедельник");

    EXPECT_FALSE(platform::ui::installQtRussian(&error, "/nonexistent/translations"));
    EXPECT_TRUE(error.contains("/nonexistent/translations"));
}
