#pragma once
// A scripted user who tries every control of one window: each action is triggered and each
// button clicked, one after the other, first with every question answered No, then again with
// every question answered Yes. A modal dialog or pop-up menu that a control opens is closed at
// once, so controls that ask for a file, a colour or a font get the user's Cancel. A window
// that a control closes or deletes is made again for the next control.
//
// One line per window in a test:
//     KordoTest::UseEveryControl([&] { return makeShownWindow(); }, ui);
// A crash fails the test program; the list returned names what was used.

#include "platform/ui/ScriptedUi.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace KordoTest {

// Makes the window under test and shows it (not modally). Called once at the start and again
// whenever a control closed, hid or deleted the window; the caller owns what it makes and may
// release the previous window on each call.
using WindowMaker = std::function<QWidget*()>;

// Uses every enabled action (menus, toolbars, shortcuts) and every enabled button of the window
// made by make, in both answer passes; top-level windows the controls opened are closed at the
// end. Returns the names of the controls used in the first pass, in order.
QStringList UseEveryControl(const WindowMaker& make, platform::ui::ScriptedUi& ui);

} // namespace KordoTest
