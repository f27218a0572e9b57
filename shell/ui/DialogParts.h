#pragma once
// Small pieces the shell's dialogs build their button rows and keys from.

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace DialogParts {

// A push button of the dialog with the object name and caption, added to the layout. It is
// not an auto-default button, so Return is left to the dialog's own key handling.
QPushButton* AddButton(QWidget* dialog, QBoxLayout* layout, const char* name, const QString& text);

// Return on a focused push button clicks it: true when it did.
bool ClickFocusedButton(const QWidget* dialog);

} // namespace DialogParts
