/*
 * Turns short text steps into the input events or calls that make a shown page lay out again, then
 * carries the layout to its end and paints. A step splits at its first colon into a kind and a
 * value; a page carries its own steps in a leading comment, which one function here writes and
 * another reads back. The viewer's size and fonts are noted at construction, so they must already
 * be the wanted ones by then.
 */
#include "tests/platform/html/ViewerSteps.h"

#include "tests/platform/html/BlockWatch.h"

#include "platform/html/HtmlViewer.h"
#include "platform/html/LayoutPacer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>

#include <cstdlib>

namespace KordoTest {

namespace {
const QString kOpen = QStringLiteral("<!--then ");
const QString kClose = QStringLiteral("-->");
} // namespace

ViewerSteps::ViewerSteps(platform::html::HtmlViewer& viewer, BlockWatch* watch)
    : viewer_(viewer), width_(viewer.width()), height_(viewer.height()),
      points_(viewer.defaultFont().pointSize()), widgetFont_(viewer.font()),
      applicationFont_(QApplication::font()), watch_(watch) {}

bool ViewerSteps::take(const QString& step) {
    const QString kind = step.section(u':', 0, 0);
    const QString value = step.section(u':', 1);
    bool ok = false;
    const int n = value.toInt(&ok);
    // Handled before the number check, because its value is a font family and not a number.
    if (kind == u"fixed-font") {
        viewer_.setFixedFont(value);
        return true;
    }
    // "zoom:x" and a step with no colon end here, before anything has changed.
    if (!ok)
        return false;
    if (kind == u"wheel") {
        const QPointF at(10, 10);
        for (int i = 0; i < std::abs(n); ++i) {
            // Qt counts 120 for one notch, so "wheel:-3" sends three events of -120; "wheel:0"
            // sends none and still counts as taken.
            QWheelEvent wheel(at, viewer_.viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, n > 0 ? 120 : -120), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewer_.viewport(), &wheel);
        }
    } else if (kind == u"keys") {
        for (int i = 0; i < std::abs(n); ++i) {
            QKeyEvent key(QEvent::KeyPress, n > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier,
                          n > 0 ? QStringLiteral("+") : QStringLiteral("-"));
            QApplication::sendEvent(&viewer_, &key);
        }
    } else if (kind == u"zoom") {
        viewer_.zoomIn(n);
    } else if (kind == u"font") {
        viewer_.setDefaultFont(QString(), n);
    } else if (kind == u"widget-font" || kind == u"application-font") {
        // Starts from the noted font, so sizes do not build on earlier steps. QFont refuses point
        // sizes of 0 or less, hence the floor of 1.
        QFont font = kind == u"widget-font" ? widgetFont_ : applicationFont_;
        font.setPointSize(std::max(1, n));
        if (kind == u"widget-font")
            viewer_.setFont(font);
        else
            QApplication::setFont(font);
    } else if (kind == u"width" && n > 0) {
        viewer_.resize(n, height_);
    } else if (kind == u"scroll" && n >= 0 && n <= 100) {
        QScrollBar* const bar = viewer_.verticalScrollBar();
        // Widened first, since a long page's maximum times 100 can pass the range of int. A
        // maximum of 900 at 25 percent gives 225.
        bar->setValue(int(qint64(bar->maximum()) * n / 100));
    } else {
        return false;
    }
    return true;
}

bool ViewerSteps::takeAndLayOut(const QString& step) {
    const auto backInTheLoop = [this] {
        if (watch_)
            watch_->backInTheLoop();
    };
    backInTheLoop();
    if (!take(step) || !viewer_.waitForLoaded())
        return false;
    LayOutToEnd(viewer_);
    backInTheLoop();
    viewer_.grab();
    backInTheLoop();
    return true;
}

void ViewerSteps::reset() {
    // Emptied first, so that the font and size changes below have no old page to lay out.
    viewer_.clearDocument();
    viewer_.setDefaultFont(QString(), points_);
    viewer_.setFixedFont(QString());
    viewer_.setFont(widgetFont_);
    QApplication::setFont(applicationFont_);
    viewer_.resize(width_, height_);
}

void LayOutToEnd(platform::html::HtmlViewer& viewer) {
    QAbstractTextDocumentLayout* const layout = viewer.document()->documentLayout();
    // Sleeps until an event arrives instead of spinning, so the layout must advance through this
    // thread's events.
    while (!platform::html::LayoutPacer::laidOut(layout))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    layout->documentSize();
}

QStringList StepsOfPage(const QString& html) {
    if (!html.startsWith(kOpen))
        return {};
    const qsizetype end = html.indexOf(kClose);
    if (end < 0)
        return {};
    // Blanks part the steps, so no step may hold one. The opening mark holds no closing mark, so
    // the length is never negative.
    return html.mid(kOpen.size(), end - kOpen.size()).split(u' ', Qt::SkipEmptyParts);
}

QString StepsComment(const QStringList& steps) {
    return steps.isEmpty() ? QString() : kOpen + steps.join(u' ') + kClose;
}

} // namespace KordoTest
