#pragma once
// Forms that see keys before their controls: the form watches the key presses of itself and of
// every control on it, and acts on Enter and Escape itself.

#include <functional>

class QEvent;
class QWidget;

enum class TFormKey { Other, Enter, Escape };

// Installs the form as the event filter of itself and of every child it has now.
void WatchKeysFirst(QWidget* form);
// Enter (either key) or Escape for a key press; Other for anything else.
TFormKey FormKeyOf(const QEvent* event);
// Runs enter or escape for those keys and answers whether the event was taken.
bool ActOnFormKey(const QEvent* event, const std::function<void()>& enter,
                  const std::function<void()>& escape);
