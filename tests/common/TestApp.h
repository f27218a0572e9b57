#pragma once
// The one application object of a test program, made on first use and named after the test
// executable. Widget tests run offscreen unless the environment names another platform.

#include <QApplication>
#include <QCoreApplication>

namespace KordoTest {

// A QApplication for tests that show widgets.
QApplication& guiApp();

// The application object for tests without widgets: the one that exists, else a QCoreApplication.
QCoreApplication& coreApp();

} // namespace KordoTest
