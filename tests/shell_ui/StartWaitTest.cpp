// A start that waits for the program holding its folder: its window says how long it has waited,
// and the box that says it gave up stays until it is answered, whatever the user did to the
// waiting window.

#include "shell/ui/StartWait.h"
#include "foundation/ui/QtUi.h"
#include "tests/common/TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// The window is looked up by object name and must be visible, so null means either not shown yet
// or already closed.
QDialog* waitingWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmStartWait") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

} // namespace

TEST(StartWait, TheWindowTellsTheWaitAndTheGiveUpBoxStaysUntilAnswered) {
    KordoTest::guiApp();
    platform::ui::QtMessages boxes;
    // Real message boxes are installed, so gaveUp() opens a modal QMessageBox that has to be
    // answered.
    platform::ui::setMessages(&boxes);
    const struct {
        const char* what;
        std::function<void(QDialog*)> user;
    } cases[] = {
        {"the window left as it is", [](QDialog*) {}},
        {"the window closed", [](QDialog* w) { w->close(); }},
        {"Escape and Enter pressed at it",
         [](QDialog* w) {
             QTest::keyClick(w, Qt::Key_Escape);
             QTest::keyClick(w, Qt::Key_Return);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWait wait(60000);
        wait.waited(500);
        EXPECT_EQ(waitingWindow(), nullptr) << "shown before a second has passed";
        // The times are in milliseconds and shown in whole seconds: 12400 reads as 12, and the
        // limit of 60000 as 60.
        wait.waited(12400);
        QDialog* window = waitingWindow();
        ASSERT_NE(window, nullptr);
        const QLabel* text = window->findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->text().endsWith(QStringLiteral("Ожидание: 12 с из 60.")))
            << text->text().toStdString();
        c.user(window);

        QString shown;
        // Set before gaveUp(), which does not return until the box is answered; the timer fires
        // inside the box's own event loop. The second's delay gives a leftover close or key press
        // time to end the box wrongly. Then no box is active, shown stays empty and the comparison
        // below fails.
        QTimer::singleShot(1000, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        wait.gaveUp();
        EXPECT_EQ(shown, StartWait::gaveUpText(60000));
        EXPECT_EQ(waitingWindow(), nullptr);
    }
    // boxes is local to this test, so the pointer to it must not stay installed.
    platform::ui::setMessages(nullptr);
}
