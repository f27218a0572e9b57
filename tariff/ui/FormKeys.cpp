/*
 * Lets a form act on Enter and Escape before the control that has the focus sees them.
 * WatchKeysFirst routes events through the form's eventFilter, which passes them to FormKeyOf or
 * ActOnFormKey; a true answer there stops the key from reaching the control.
 */
#include "tariff/ui/FormKeys.h"

#include <QKeyEvent>
#include <QWidget>

void WatchKeysFirst(QWidget* form) {
    form->installEventFilter(form);
    // The search covers nested children but only those that exist now, so a form calls this after
    // building its controls.
    for (QWidget* w : form->findChildren<QWidget*>())
        w->installEventFilter(form);
}

TFormKey FormKeyOf(const QEvent* event) {
    // The type check must come first: only a key press may be cast to QKeyEvent below.
    if (event->type() != QEvent::KeyPress)
        return TFormKey::Other;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return TFormKey::Enter;
    if (key == Qt::Key_Escape)
        return TFormKey::Escape;
    return TFormKey::Other;
}

bool ActOnFormKey(const QEvent* event, const std::function<void()>& enter,
                  const std::function<void()>& escape) {
    switch (FormKeyOf(event)) {
    case TFormKey::Enter:
        enter();
        return true;
    case TFormKey::Escape:
        escape();
        return true;
    case TFormKey::Other:
        break;
    }
    return false;
}
