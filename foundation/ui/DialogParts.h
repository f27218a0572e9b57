#pragma once
// Small pieces dialogs build their button rows and keys from.

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace DialogParts {

// What Return does on a button made by AddButton.
enum class ReturnKey {
    LeftToDialog,     // nothing by itself: the dialog's own key handling decides (ClickFocusedButton)
    ClicksWhenFocused // the focused button is clicked (an auto-default button)
};

// A push button of the dialog with the object name and caption, added to the layout.
QPushButton* AddButton(QWidget* dialog, QBoxLayout* layout, const char* name, const QString& text,
                       ReturnKey returnKey = ReturnKey::LeftToDialog);

// Return on a focused push button clicks it: true when it did.
bool ClickFocusedButton(const QWidget* dialog);

} // namespace DialogParts
