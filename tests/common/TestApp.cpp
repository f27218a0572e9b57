/*
 * Hands out the process's single Qt application object, creating it on the first call. A program
 * that needs widgets must call guiApp before coreApp, since coreApp accepts an existing
 * QApplication but not the reverse.
 */
#include "tests/common/TestApp.h"

#include <cerrno>
#include <cstdlib>

namespace KordoTest {

namespace {

// Kept at namespace scope because Qt holds a reference to argc for the application's whole life.
int argc = 1;
char* argv[] = {program_invocation_short_name, nullptr};

} // namespace

QApplication& guiApp() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    Q_ASSERT_X(!QCoreApplication::instance(), "guiApp", "a QCoreApplication already exists");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return *new QApplication(argc, argv);
}

QCoreApplication& coreApp() {
    if (QCoreApplication* existing = QCoreApplication::instance())
        return *existing;
    return *new QCoreApplication(argc, argv);
}

} // namespace KordoTest
