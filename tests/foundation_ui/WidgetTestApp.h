#pragma once
// The one QApplication of the widget tests, made on first use (the tests run offscreen).

#include <QApplication>

inline QApplication& widgetTestApp() {
    static int argc = 1;
    static char name[] = "foundation_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
