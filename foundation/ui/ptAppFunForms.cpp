#include "foundation/ui/ptAppFunForms.h"

#include "foundation/UserFileStore.h"
#include "foundation/ptAppFun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ptAppFun {

namespace {

QSize screenSizeOf(const QWidget* form) {
    const QScreen* screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

// The available area for a window placed at place: the screen that holds its centre, else the
// window's own screen, else the primary one.
QRect availableAreaFor(const QWidget* form, const TFormPlace& place) {
    const QPoint centre(place.Left + place.Width / 2, place.Top + place.Height / 2);
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

std::optional<QMargins>& assumedFrameOverride() {
    static std::optional<QMargins> frame;
    return frame;
}

// Until the desktop has drawn a border around a window of the program, one as large as most
// desktops draw is assumed, so that a title bar is never put above the screen. The platforms
// without a desktop (offscreen, minimal) draw none.
QMargins assumedFrame() {
    if (assumedFrameOverride())
        return *assumedFrameOverride();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    return QMargins(4, 30, 4, 4);
}

// A border as a desktop draws one: no side below zero, and not all of them zero.
bool isBorder(const QMargins& m) {
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

// The window's own border: known once the window is shown and the desktop has drawn it.
bool ownFrameKnown(const QWidget* form) {
    return !WindowBorderOf(form).isNull();
}

// The border the desktop draws around a top-level window: its own once known; before that, the
// border of another shown window of the program, when there is one.
QMargins frameOf(const QWidget* form) {
    if (const QMargins own = WindowBorderOf(form); !own.isNull())
        return own;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != form && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            if (const QMargins other = WindowBorderOf(w); !other.isNull())
                return other;
    return assumedFrame();
}

// The available area of the screen that holds the window now.
QRect currentAreaOf(const QWidget* form) {
    const QScreen* screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Puts the inside at Left and Top. The inside's place is what the desktop keeps for a window
// placed before it is shown, and what it is asked for afterwards.
void applyPlace(QWidget* form, const TFormPlace& place, bool onlyPosition) {
    const QSize size = onlyPosition ? form->size() : QSize(place.Width, place.Height);
    form->setGeometry(QRect(QPoint(place.Left, place.Top), size));
}

// Puts the window at place (its inside), fitted with the border `frame` into the available area of
// the screen that holds the place's centre: made smaller when it is larger than that area.
void fitAndApply(QWidget* form, TFormPlace place, const QMargins& frame) {
    const QRect area = availableAreaFor(form, place);
    FitFormInsideIntoArea(place, area, frame);
    if (place.Width != form->width() || place.Height != form->height())
        form->resize(place.Width, place.Height);
    // A minimum size may have kept the window larger than asked: place what it became.
    place.Width = form->width();
    place.Height = form->height();
    FitFormInsideIntoArea(place, area, frame);
    applyPlace(form, place, true);
}

// A window placed with a border it does not have yet is fitted once more, from the same place, as
// soon as its own border is known and differs from the one it was fitted with (so a window kept at
// the screen's corner comes back at the corner instead of where the assumed border pushed it), and
// again whenever the border told changes while the window stands where it was put: the first border
// a desktop tells while it draws one need not be its last. A window that the desktop put elsewhere
// as it drew the border, with its frame past the screen's available area there, is put back on the
// screen from where it stands. A window that the program moved or sized before it was shown stays
// as it was put. The desktop tells its border without an event of the window's own, so the border
// is looked for also on a short timer while the window is shown, for as long as a desktop takes to
// draw it and put the window; a desktop that draws none leaves the window as it was placed.
class FrameRefit : public QObject {
public:
    // Made right after the window was placed from `asked` with the border `fittedWith`.
    FrameRefit(QWidget* form, const TFormPlace& asked, const QMargins& fittedWith)
        : QObject(form), form_(form), asked_(asked), fittedWith_(fittedWith), placed_(form->geometry()) {
        setObjectName(QString::fromLatin1(Name));
        form->installEventFilter(this);
        look_.setInterval(LookIntervalMs);
        connect(&look_, &QTimer::timeout, this, [this] {
            if (++looks_ * LookIntervalMs >= LookForMs)
                finish();
            else
                check(true);
        });
        if (form->isVisible())
            look_.start();
    }
    static constexpr const char* Name = "ptAppFunFrameRefit";

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != form_)
            return false;
        switch (e->type()) {
        case QEvent::Hide:
            finish();
            return false;
        case QEvent::Show:
            // Moved or sized by the program between its placing and its showing: it stays as put.
            if (form_->geometry() != placed_) {
                finish();
                return false;
            }
            if (!look_.isActive())
                look_.start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::WindowActivate:
            break;
        default:
            return false;
        }
        check(false);
        return false;
    }

private:
    // How often and for how long after the window is shown its border is looked for.
    static constexpr int LookIntervalMs = 50;
    static constexpr int LookForMs = 10000;
    static constexpr int SettledMs = 150;

    // fromTimer: a look on the timer, which may act on a window moved since it was placed once the
    // move has settled (while the desktop draws the border, the window may stand for a moment
    // where the desktop puts it, not where it stays).
    void check(bool fromTimer) {
        if (done_ || refitting_)
            return;
        const QMargins border = WindowBorderOf(form_);
        if (border.isNull())
            return;
        if (form_->geometry() == placed_) {
            if (border != fittedWith_)
                refit();
            // Else a desktop that puts windows elsewhere as it maps them may do so after it told
            // the border: the timer goes on looking for that move.
            return;
        }
        if (!fromTimer)
            return;
        const QRect frame = form_->geometry().marginsAdded(border);
        if (frame != lastFrame_) {
            lastFrame_ = frame;
            settled_ = 0;
            return;
        }
        if (++settled_ * LookIntervalMs < SettledMs)
            return;
        // Put elsewhere since it was shown (by the desktop, as a rule): it stays there when it is
        // wholly on the screen.
        const QRect area = currentAreaOf(form_);
        if (!area.isEmpty() && !area.contains(frame))
            fitAndApply(form_, FormPlaceOf(form_), border);
        finish();
    }

    // Fits the window once more from the place asked, with its border as told then.
    void refit() {
        refitting_ = true;
        // After the event: the window is not moved from inside its own painting.
        QMetaObject::invokeMethod(
            this,
            [this] {
                refitting_ = false;
                const QMargins border = WindowBorderOf(form_);
                if (done_ || border.isNull())
                    return;
                fitAndApply(form_, asked_, border);
                fittedWith_ = border;
                placed_ = form_->geometry();
            },
            Qt::QueuedConnection);
    }

    void finish() {
        if (done_)
            return;
        done_ = true;
        look_.stop();
        form_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* form_;
    TFormPlace asked_;
    QMargins fittedWith_;
    QRect placed_;
    QTimer look_;
    int looks_ = 0;
    QRect lastFrame_;
    int settled_ = 0;
    bool refitting_ = false;
    bool done_ = false;
};

// A window that nothing has placed yet, with an owner, stands centred over the owner: its
// frame's centre on the owner's frame's centre.
void centreOverOwner(const QWidget* form, TFormPlace& place) {
    const QWidget* owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    if (!owner || form->testAttribute(Qt::WA_Moved))
        return;
    const QPoint centre = WindowFrameOf(owner).center();
    const QMargins frame = frameOf(form);
    place.Left = centre.x() - (place.Width + frame.left() + frame.right()) / 2 + frame.left();
    place.Top = centre.y() - (place.Height + frame.top() + frame.bottom()) / 2 + frame.top();
}

// A form's place corrected onto its screen, as it is kept.
TFormPlace correctedPlaceOf(const QWidget* form) {
    TFormPlace place = FormPlaceOf(form);
    const QSize screen = screenSizeOf(form);
    CorrectFormPlacement(place.Top, place.Left, place.Height, place.Width, screen.width(), screen.height());
    return place;
}

// Keeps the place of a shown form in "Forms.ini" after the form has moved or changed size, so that
// the place is kept also when the form is never closed (a program killed, a window held). A form
// moves many times a second: its place is read once the move has settled (UserFileStore::Settling),
// and kept when the form is then shown and neither minimized nor maximized. The form is not moved:
// the place is corrected as it is kept.
class PlaceKeeper : public QObject {
public:
    explicit PlaceKeeper(QWidget* form) : QObject(form), form_(form) { form->installEventFilter(this); }

    static void keep(QWidget* form) {
        for (QObject* child : form->children())
            if (dynamic_cast<PlaceKeeper*>(child))
                return;
        new PlaceKeeper(form);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            UserFileStore::Settling(UserFileStore::TUserFile::FormPlaces, this,
                                    [keeper = QPointer<PlaceKeeper>(this)] {
                                        if (keeper)
                                            keeper->keepPlace();
                                    });
        return false;
    }

private:
    void keepPlace() {
        if (form_->isVisible() && !form_->isMinimized() && !form_->isMaximized() && !form_->isFullScreen())
            KeepFormPlace(form_->objectName(), correctedPlaceOf(form_));
    }

    QWidget* form_;
};

// keepPlace: the place is kept from then on (the program's "Forms.ini").
void restore(QWidget* form, const QString& fileName, bool onlyPosition, bool keepPlace) {
    if (!form || form->objectName().isEmpty())
        return;
    if (keepPlace)
        PlaceKeeper::keep(form);
    TFormPlace place = FormPlaceOf(form);
    if (!FormPlaceKept(fileName, form->objectName()))
        centreOverOwner(form, place);
    ReadFormPlace(fileName, form->objectName(), place, onlyPosition);
    const QSize screen = screenSizeOf(form);
    if (onlyPosition) {
        CorrectFormPlacementOnly(place.Top, place.Left, screen.width(), screen.height());
    } else {
        CorrectFormPlacement(place.Top, place.Left, place.Height, place.Width, screen.width(),
                             screen.height());
    }
    PlaceFormOnScreen(form, place, onlyPosition);
}

} // namespace

TFormPlace FormPlaceOf(const QWidget* form) {
    const QRect inside = form->geometry();
    return TFormPlace{inside.x(), inside.y(), inside.height(), inside.width()};
}

void PlaceFormOnScreen(QWidget* form, TFormPlace place, bool onlyPosition) {
    if (!form)
        return;
    if (onlyPosition) {
        place.Width = form->width();
        place.Height = form->height();
    }
    const QMargins frame = frameOf(form);
    fitAndApply(form, place, frame);
    delete form->findChild<FrameRefit*>(QString::fromLatin1(FrameRefit::Name), Qt::FindDirectChildrenOnly);
    if (!ownFrameKnown(form))
        new FrameRefit(form, place, frame);
}

void PlaceFormBeside(QWidget* form, const QWidget* keep) {
    if (!form || !keep || form == keep)
        return;
    const QRect other = WindowFrameOf(keep);
    if (!WindowFrameOf(form).intersects(other))
        return;
    const QScreen* screen = keep->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty())
        return;
    constexpr int LeastWidth = 300, LeastHeight = 200;
    const QMargins frame = frameOf(form);
    const int frameWidth = frame.left() + frame.right(), frameHeight = frame.top() + frame.bottom();
    const int right = area.right() - other.right(), left = other.left() - area.left();
    const int below = area.bottom() - other.bottom(), above = other.top() - area.top();
    TFormPlace place = FormPlaceOf(form);
    if (std::max(right, left) - frameWidth >= std::max(LeastWidth, form->minimumWidth())) {
        const bool toRight = right >= left;
        place.Width = std::min(place.Width, (toRight ? right : left) - frameWidth);
        place.Left = toRight ? other.right() + 1 + frame.left() : other.left() - place.Width - frame.right();
    } else if (std::max(below, above) - frameHeight >= std::max(LeastHeight, form->minimumHeight())) {
        const bool down = below >= above;
        place.Height = std::min(place.Height, (down ? below : above) - frameHeight);
        place.Top = down ? other.bottom() + 1 + frame.top() : other.top() - place.Height - frame.bottom();
    } else {
        return;
    }
    PlaceFormOnScreen(form, place);
}

QMargins WindowBorderOf(const QWidget* window) {
    if (!window || !window->isVisible())
        return {};
    // The platform window's, not the one QWidget::frameGeometry() keeps: that one is read again
    // only when the window moves or changes size, and may have been read while the desktop was
    // drawing the border (under X, from the desktop's frame window while it is still 1 x 1 pixel).
    const QWindow* handle = window->windowHandle();
    const QMargins border = handle ? handle->frameMargins() : QMargins();
    return isBorder(border) ? border : QMargins();
}

QRect WindowFrameOf(const QWidget* window) {
    return window->geometry().marginsAdded(WindowBorderOf(window));
}

void SetAssumedFrame(std::optional<QMargins> frame) {
    assumedFrameOverride() = frame;
}

QSize ScreensAvailableSize() {
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    return area.size();
}

void ClampWindowSizeToScreens(int& Width, int& Height) {
    const QSize area = ScreensAvailableSize();
    if (!area.isEmpty()) {
        Width = std::min(Width, area.width());
        Height = std::min(Height, area.height());
    }
    Width = std::max(Width, 100);
    Height = std::max(Height, 100);
}

bool SaveFormPlacement(QWidget* form, const QString& fileName) {
    if (!form || form->objectName().isEmpty())
        return false;
    const TFormPlace place = correctedPlaceOf(form);
    applyPlace(form, place, false);
    return WriteFormPlace(fileName, form->objectName(), place);
}

void RestoreFormPlacement(QWidget* form, const QString& fileName) {
    restore(form, fileName, false, false);
}

void RestoreFormPlacementOnly(QWidget* form, const QString& fileName) {
    restore(form, fileName, true, false);
}

const QStringList DbNavigatorHints = {
    QStringLiteral("Первая запись"),        QStringLiteral("Предыдущая запись"),
    QStringLiteral("Следующая запись"),     QStringLiteral("Последняя запись"),
    QStringLiteral("Добавить запись"),      QStringLiteral("Удалить запись"),
    QStringLiteral("Редактировать запись"), QStringLiteral("Подтвердить изменения (CTRL+S)"),
    QStringLiteral("Отменить изменения"),   QStringLiteral("Обновить"),
};

void SetDbNavigatorHints(const QList<QAbstractButton*>& navigatorButtons) {
    const qsizetype n = std::min(navigatorButtons.size(), DbNavigatorHints.size());
    for (qsizetype i = 0; i < n; ++i)
        if (QAbstractButton* button = navigatorButtons.at(i))
            button->setToolTip(DbNavigatorHints.at(i));
}

bool SaveFormPlacement(QWidget* form) {
    return SaveFormPlacement(form, FormsIniFileName());
}

void RestoreFormPlacement(QWidget* form) {
    restore(form, FormsIniFileName(), false, true);
}

void RestoreFormPlacementOnly(QWidget* form) {
    restore(form, FormsIniFileName(), true, true);
}

} // namespace ptAppFun
