// The start-up window's place on the screen, and help without a help file.

#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "shell/ui/KordoTreeView.h"
#include "shell/ui/TfrmAddBkm.h"
#include "shell/ui/TfrmGoToBkm.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include <cstdlib>

namespace {

// Notes the place of the start-up window each time it shows.
class SplashWatcher : public QObject {
public:
    QList<QRect> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1StringView("frmSplash"))
            shown << static_cast<QWidget*>(watched)->geometry();
        return QObject::eventFilter(watched, event);
    }
};

class StartWindowAndHelp : public KordoTest::DemoHomeTest {};

TEST_F(StartWindowAndHelp, TheStartWindowStandsInTheMiddleOfTheScreen) {
    SplashWatcher watcher;
    qApp->installEventFilter(&watcher);
    start();
    qApp->removeEventFilter(&watcher);

    ASSERT_EQ(watcher.shown.size(), 1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint off = watcher.shown.first().center() - area.center();
    // Placed before its frame is known: off by half the frame at most.
    EXPECT_LE(std::abs(off.x()), 4) << off.x();
    EXPECT_LE(std::abs(off.y()), 12) << off.y();
}

TEST_F(StartWindowAndHelp, EveryWayToHelpSaysThatTheHelpFileIsMissing) {
    start();
    const QString missing = "Файл справки " + UComVar::MyHelpPath + "/Kordo.chm не найден!";
    ui.clear();
    frm->findChild<QAction*>("btnHelp")->trigger();
    frm->findChild<QAction*>("miHelpContents")->trigger();
    QTest::keyClick(frm->TreeView->PBox, Qt::Key_F1);
    EXPECT_EQ(ui.messageTexts(), QStringList(3, missing));

    // The bookmark dialogs' F1 says the same.
    ui.clear();
    UGlVar::TreeRec.Selected = true;
    frm->SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));
    TfrmAddBkm add(frm->shellState);
    QTest::keyClick(&add, Qt::Key_F1);
    TfrmGoToBkm go(frm->shellState);
    QTest::keyClick(&go, Qt::Key_F1);
    EXPECT_EQ(ui.messageTexts(), QStringList(2, missing));
}

} // namespace
