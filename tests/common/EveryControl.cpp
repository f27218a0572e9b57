/*
 * Uses the controls of a window one after another, once with unscripted questions answered no and
 * once with yes. Controls are remembered by label and looked up again before each use, because
 * using one may close the window or rebuild its contents; a window that is gone or hidden is made
 * again. Meanwhile a timer cancels the dialogs and menus that open, so a control that waits for
 * one returns.
 */
#include "tests/common/EveryControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace KordoTest {

namespace {

// Whether o lives in window itself, not in a dialog or another window among its children.
// Menus are pop-up windows of their own but belong to the window that holds them.
bool belongsTo(const QObject* o, const QWidget* window) {
    // The walk starts at the object itself and tests for the window before the isWindow check,
    // since the window under test is a top-level window too.
    for (const QObject* p = o; p; p = p->parent()) {
        if (p == window)
            return true;
        const auto* w = qobject_cast<const QWidget*>(p);
        if (w && w->isWindow() && w->windowType() != Qt::Popup)
            return false;
    }
    return false;
}

QString labelOf(const QObject* o, const QString& text) {
    if (!o->objectName().isEmpty())
        return o->objectName();
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + plain;
}

// The controls of a window by name; a name used twice gets "#2", "#3" ...
QList<QPair<QString, QObject*>> controlsOf(QWidget* window) {
    QList<QPair<QString, QObject*>> out;
    QHash<QString, int> seen;
    auto add = [&](const QString& label, QObject* o) {
        // Three buttons labelled "button OK" become "button OK", "button OK #2" and "button OK
        // #3". The numbers follow the search order, so a label finds its control again only while
        // that order holds.
        const int n = ++seen[label];
        out.append({n == 1 ? label : label + QStringLiteral(" #") + QString::number(n), o});
    };
    QList<QAction*> actions = window->actions();
    // An action can be both added to the window and its child; listing it twice would give it a
    // false "#2".
    for (QAction* a : window->findChildren<QAction*>())
        if (!actions.contains(a))
            actions << a;
    for (QAction* a : actions) {
        if (a->isSeparator() || a->menu() || !belongsTo(a, window))
            continue;
        const QString text = a->text().isEmpty() ? a->shortcut().toString() : a->text();
        add(QStringLiteral("action ") + labelOf(a, text), a);
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<QToolButton*>(b);
        if ((tool && tool->defaultAction()) || !belongsTo(b, window))
            continue; // a toolbar's button for an action is the action, used above
        add(QStringLiteral("button ") + labelOf(b, b->text()), b);
    }
    return out;
}

QObject* findControl(QWidget* window, const QString& name) {
    for (const auto& [label, o] : controlsOf(window))
        if (label == name)
            return o;
    return nullptr;
}

void settle() {
    // Objects released with deleteLater are destroyed here explicitly, because processEvents alone
    // may leave them waiting when no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Answers every modal dialog and pop-up menu, other than the window under test, with Cancel as
// soon as it opens.
class DialogCanceller {
public:
    DialogCanceller() {
        timer_.setInterval(1);
        // A modal dialog's exec runs its own event loop, in which this timer still fires, so the
        // dialog is closed while trigger or click is still waiting for it.
        QObject::connect(&timer_, &QTimer::timeout, [this] { cancelOpenDialog(); });
        timer_.start();
    }
    void setWindow(QWidget* window) { window_ = window; }

private:
    void cancelOpenDialog() {
        // Pop-ups go first, since a menu may be open above a dialog; the dialog is left for a
        // later tick.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == window_)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer timer_;
    // Becomes null when the window is destroyed, so no stale pointer is compared.
    QPointer<QWidget> window_;
};

} // namespace

QStringList UseEveryControl(const WindowMaker& make, platform::ui::ScriptedUi& ui) {
    // Taken before the first window is made, so that the cleanup at the end spares windows that
    // were already open.
    const QWidgetList before = QApplication::topLevelWidgets();
    DialogCanceller canceller;
    QPointer<QWidget> window;
    auto ensureWindow = [&] {
        if (window && window->isVisible())
            return;
        window = make();
        canceller.setWindow(window);
        settle();
    };
    ensureWindow();
    if (!window)
        return {};
    QStringList names;
    for (const auto& control : controlsOf(window))
        names << control.first;

    QStringList used;
    for (const bool yes : {false, true}) {
        ui.setUnscriptedAnswer(yes);
        for (const QString& name : names) {
            ensureWindow();
            if (!window)
                return used;
            // A control that has disappeared or is disabled at this moment is skipped.
            QObject* control = findControl(window, name);
            if (auto* a = qobject_cast<QAction*>(control); a && a->isEnabled()) {
                a->trigger();
            } else if (auto* b = qobject_cast<QAbstractButton*>(control); b && b->isEnabled()) {
                b->click();
            } else {
                continue;
            }
            // Names are recorded in the first pass only, so none is listed twice.
            if (!yes)
                used << name;
            settle();
        }
    }
    ui.setUnscriptedAnswer(false);

    // Closes what the controls left open, but keeps the earlier windows and the window under test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w != window && w->isVisible() && w->windowType() != Qt::Popup)
            w->close();
    settle();
    return used;
}

} // namespace KordoTest
