#pragma once
// The Qt implementations of the user-contact services: modal message boxes and the wait
// cursor of the whole application. The program installs them once at start-up.

#include "platform/ui/Ui.h"

class QMessageBox;
class QWidget;

namespace platform::ui {

class QtMessages : public Messages {
public:
    void show(const QString& text, MsgType type = MsgType::Plain, const QString& caption = {}) override;
    bool askYesNo(const QString& text, const QString& caption = {},
                  const YesNoOptions& options = {}) override;
};

// The hourglass over the whole application. Like the screen cursor it stands in for, it is a
// state, not a stack: set() twice and restore() once gives the default cursor back.
class QtWaitCursor : public WaitCursor {
public:
    void set() override;
    void restore() override;
};

// The message box of a Yes/No question, ready to run; the caller owns it.
QMessageBox* makeYesNoBox(const QString& text, const QString& caption, const YesNoOptions& options,
                          QWidget* parent);

// Qt's own texts in Russian: loads Qt's translation "qtbase_ru" (standard buttons, file dialogs,
// context menus) from Qt's translations folder, or from folder when one is given, and makes
// Russian the default locale for Qt's day and month names. False, with the reason in error,
// when the translation cannot be loaded; the default locale is set either way.
bool installQtRussian(QString* error = nullptr, const QString& folder = {});

// Qt takes the date formats, day and month names of its dialogs (the file dialog's dates among
// them) from the desktop's regional settings, read while the application starts. On a desktop not
// set to Russian, nameRussianToQtBeforeApplication() names Russian to Qt for that moment, and
// restoreRegionalSettingsAfterApplication() puts the desktop's settings back, for the C library and
// for the programs this one starts. Call the first before the QApplication exists, the second
// right after; nothing changes on a Russian desktop.
void nameRussianToQtBeforeApplication();
void restoreRegionalSettingsAfterApplication();

// Installs both Qt services (the clock stays the system clock) and Qt's Russian texts, warning on
// the console when these are missing. Call after QApplication exists.
void installQtUi();

} // namespace platform::ui
