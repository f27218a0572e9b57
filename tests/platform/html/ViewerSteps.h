#pragma once
// Steps that change a shown page's layout after its load, as the layout probe, the page grammar and
// its fuzz target take them:
//   "wheel:N"            N notches of Ctrl+wheel (less than 0: away)
//   "keys:N"             N presses of Ctrl+plus (less than 0: of Ctrl+minus)
//   "zoom:N"             HtmlViewer::zoomIn(N)
//   "font:P"             setDefaultFont of P points
//   "fixed-font:FAMILY"  setFixedFont
//   "widget-font:P"      a font of P points given to the widget
//   "application-font:P" and to the application
//   "width:W"            the viewer made W pixels wide
//   "scroll:P"           the viewer scrolled down to P percent of its scroll bar's range
// A page may name its own in a comment it begins with: "<!--then wheel:4 width:300-->".

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform::html {
class HtmlViewer;
}

namespace KordoTest {

class BlockWatch;

class ViewerSteps {
public:
    // Notes how viewer is now, which reset() goes back to. With a watch, each step, and each paint
    // after it, is a stretch of its own, as events of the window's are.
    explicit ViewerSteps(platform::html::HtmlViewer& viewer, BlockWatch* watch = nullptr);
    // Takes step; false when there is no such step.
    bool take(const QString& step);
    // Takes step, then lays the page out again to its end and paints it; false when there is no
    // such step or the load did not end.
    bool takeAndLayOut(const QString& step);
    // Empties the viewer, and gives it back the width and fonts it had.
    void reset();

private:
    platform::html::HtmlViewer& viewer_;
    int width_, height_, points_;
    QFont widgetFont_, applicationFont_;
    BlockWatch* watch_;
};

// Waits until viewer's layout reached the end of its page and folded the room of every cut table it
// passed (LayoutPacer.h), as the viewer's own steps lay it out.
void LayOutToEnd(platform::html::HtmlViewer& viewer);

// The steps a page names in the comment it begins with; none when it names none.
QStringList StepsOfPage(const QString& html);
// The comment that names steps, empty for none.
QString StepsComment(const QStringList& steps);

} // namespace KordoTest
