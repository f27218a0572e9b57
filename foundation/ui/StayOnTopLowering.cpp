#include "foundation/ui/StayOnTopLowering.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {
bool isOpenModal(const QWidget* w) {
    return w && w->isWindow() && w->isModal() && w->isVisible();
}

// Changing a window's flags takes its native window down: it is shown again at its place.
void setOnTop(QWidget* w, bool onTop) {
    const QRect place = w->geometry();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    w->show();
    w->setGeometry(place); // not the place the window's own show restores
}
} // namespace

StayOnTopLowering::StayOnTopLowering(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

StayOnTopLowering::~StayOnTopLowering() {
    qApp->removeEventFilter(this);
}

QList<QWidget*> StayOnTopLowering::lowered() const {
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& w : lowered_)
        if (w)
            windows << w;
    return windows;
}

bool StayOnTopLowering::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the box's own window is mapped: the lowered windows are
    // shown again first and so lie under it.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->isModal()) {
            if (event->type() == QEvent::Show)
                lowerFor(w);
            else
                QTimer::singleShot(0, this, &StayOnTopLowering::restoreWhenNoModalLeft);
        }
    }
    return QObject::eventFilter(watched, event);
}

void StayOnTopLowering::lowerFor(QWidget* modal) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == modal || !w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        lowered_ << w;
        setOnTop(w, false);
    }
}

void StayOnTopLowering::restoreWhenNoModalLeft() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isOpenModal(w))
            return;
    const QList<QPointer<QWidget>> windows = std::exchange(lowered_, {});
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        if (w->isVisible())
            setOnTop(w, true);
        else
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true); // closed meanwhile: on top when shown
    }
}
