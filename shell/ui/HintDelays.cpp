#include "shell/ui/HintDelays.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QRect>
#include <QToolTip>
#include <QWidget>

namespace HintDelays {

namespace {

// The platform's style, with the hint pause of the program.
class THintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return HintPause;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Shows the hint of a control for the program's display time instead of the platform's.
class THintTimer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->toolTip().isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), w->toolTip(), w, QRect(),
                           HintHidePause);
        return true;
    }
};

} // namespace

void Install(QApplication& app) {
    QApplication::setStyle(new THintStyle);
    app.installEventFilter(new THintTimer(&app));
}

} // namespace HintDelays
