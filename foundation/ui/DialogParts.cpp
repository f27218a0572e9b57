/*
 * Creates named dialog buttons and clicks the focused one when a dialog's key handling asks for
 * it.
 */
#include "foundation/ui/DialogParts.h"

#include "foundation/ui/NamedControl.h"

#include <QBoxLayout>
#include <QPushButton>

namespace DialogParts {

QPushButton* AddButton(QWidget* dialog, QBoxLayout* layout, const char* name, const QString& text,
                       ReturnKey returnKey) {
    auto* b = named<QPushButton>(dialog, name, text);
    // Buttons inside a QDialog are auto-default unless told otherwise, so the flag is set in both
    // cases.
    b->setAutoDefault(returnKey == ReturnKey::ClicksWhenFocused);
    layout->addWidget(b);
    return b;
}

bool ClickFocusedButton(const QWidget* dialog) {
    auto* b = qobject_cast<QPushButton*>(dialog->focusWidget());
    if (!b)
        return false;
    b->click();
    return true;
}

} // namespace DialogParts
