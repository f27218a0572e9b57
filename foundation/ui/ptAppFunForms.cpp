#include "foundation/ui/ptAppFunForms.h"

#include "foundation/ptAppFun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>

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

// Until the desktop has drawn a border around a window of the program, one as large as most
// desktops draw is assumed, so that a title bar is never put above the screen. The platforms
// without a desktop (offscreen, minimal) draw none.
QMargins assumedFrame() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    return QMargins(4, 30, 4, 4);
}

// The border the desktop draws around a top-level window: known once the window is shown; before
// that, the border of another shown window of the program, when there is one.
QMargins frameOf(const QWidget* form) {
    const auto margins = [](const QWidget* w) {
        const QRect inner = w->geometry(), outer = w->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    if (form->isVisible() && !margins(form).isNull())
        return margins(form);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != form && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) &&
            !margins(w).isNull())
            return margins(w);
    return assumedFrame();
}

// Puts the inside at Left and Top. The inside's place is what the desktop keeps for a window
// placed before it is shown, and what it is asked for afterwards.
void applyPlace(QWidget* form, const TFormPlace& place, bool onlyPosition) {
    const QSize size = onlyPosition ? form->size() : QSize(place.Width, place.Height);
    form->setGeometry(QRect(QPoint(place.Left, place.Top), size));
}

void restore(QWidget* form, const QString& fileName, bool onlyPosition) {
    if (!form || form->objectName().isEmpty())
        return;
    TFormPlace place = FormPlaceOf(form);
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
    const QRect area = availableAreaFor(form, place);
    const QMargins frame = frameOf(form);
    FitFormInsideIntoArea(place, area, frame);
    if (place.Width != form->width() || place.Height != form->height())
        form->resize(place.Width, place.Height);
    // A minimum size may have kept the window larger than asked: place what it became.
    place.Width = form->width();
    place.Height = form->height();
    FitFormInsideIntoArea(place, area, frame);
    applyPlace(form, place, true);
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
    TFormPlace place = FormPlaceOf(form);
    const QSize screen = screenSizeOf(form);
    CorrectFormPlacement(place.Top, place.Left, place.Height, place.Width, screen.width(), screen.height());
    applyPlace(form, place, false);
    return WriteFormPlace(fileName, form->objectName(), place);
}

void RestoreFormPlacement(QWidget* form, const QString& fileName) {
    restore(form, fileName, false);
}

void RestoreFormPlacementOnly(QWidget* form, const QString& fileName) {
    restore(form, fileName, true);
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
    RestoreFormPlacement(form, FormsIniFileName());
}

void RestoreFormPlacementOnly(QWidget* form) {
    RestoreFormPlacementOnly(form, FormsIniFileName());
}

} // namespace ptAppFun
