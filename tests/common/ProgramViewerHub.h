#pragma once
// The viewer's hub of the program under test. The viewer's installer makes it on first use as a
// child of the main window, so a test finds it among the application's top-level windows.

#include "viewer/ui/ViewerHub.h"

#include <QApplication>
#include <QWidget>

namespace KordoTest {

// The hub of the main window that has one; null while no window has one.
inline ViewerHub* ProgramViewerHub() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* hub = window->findChild<ViewerHub*>(QString(), Qt::FindDirectChildrenOnly))
            return hub;
    return nullptr;
}

} // namespace KordoTest
