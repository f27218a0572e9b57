#pragma once
// The main window with every subsystem's windows installed as the program installs them, on a
// copy of the demonstration data in debug mode (the tree tools), taking copy-data commands in a
// socket folder of its own.

#include "app/SubsystemCommands.h"
#include "platform/ipc/CopyDataEndpoint.h"
#include "shell/ui/TfrmKordo.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/QStringPrinter.h"

#include <QAction>
#include <QApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace KordoTest {

// The environment of the built program run offscreen on a program folder, taking commands in the
// socket folder; with a picture's file name, in its picture mode (see app/ScreenshotMode.h), which
// opens the document first when one is named.
inline QProcessEnvironment programEnvironment(const QString& programFolder, const QString& socketFolder,
                                              const QString& picture = {}, const QString& document = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORDO_HOME"), programFolder);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), socketFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!picture.isEmpty())
        env.insert(QStringLiteral("KORDO_SCREENSHOT"), picture);
    if (!document.isEmpty())
        env.insert(QStringLiteral("KORDO_SCREENSHOT_DOCUMENT"), document);
    return env;
}

// Triggers the main window's action of that object name, as its menu item or button does.
inline void trigger(TfrmKordo& frm, const char* action) {
    QAction* a = frm.findChild<QAction*>(QLatin1StringView(action));
    ASSERT_TRUE(a) << action;
    a->trigger();
}

class ProgramWindowsTest : public DemoHomeTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoHomeTest::SetUp());
        ASSERT_TRUE(sockets.isValid());
        platform::ipc::setSocketFolder(sockets.path());
        // Debug mode shows the tree tools; updates only when asked (the demo has no updater).
        ASSERT_TRUE(writeFile(file("Setup.ini"), "[Application]\r\nDebugMode=1\r\nAutoUpdateType=1\r\n"));
    }
    void TearDown() override {
        frm.reset();
        platform::ipc::setSocketFolder(QString());
        DemoHomeTest::TearDown();
    }

    void startProgram(const QStringList& args = {QStringLiteral("kordo")}) {
        frm = std::make_unique<TfrmKordo>(args, EverySubsystemsCommands());
        ASSERT_TRUE(frm->Started());
        showMainWindow();
    }

    QAction* act(const char* name) const {
        QAction* a = frm->findChild<QAction*>(QLatin1StringView(name));
        EXPECT_TRUE(a) << name;
        return a;
    }

    // The names of the visible top-level windows.
    static QStringList visibleWindows() {
        QStringList names;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                    : w->objectName());
        names.sort();
        return names;
    }

    QTemporaryDir sockets;
};

} // namespace KordoTest
