#include "platform/html/LayoutPacer.h"

#include "platform/html/ViewerDocument.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

namespace platform::html {

namespace {

// The layout has two timers: the one of its own steps, which waits a few milliseconds between
// them, and the one of its size report, which fires as soon as the events are handled. The step
// timer is told by its interval not being zero, whatever the interval is.
bool isLayoutStepInterval(qint64 interval) {
    return interval > 0;
}

bool hasLines(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    return layout && layout->lineCount() > 0;
}

// Where the layout stands: the position of the first paragraph not laid out yet (the layout
// runs from the top down, and a relayout clears every paragraph first).
int firstNotLaidOut(const QTextDocument& document) {
    int low = 0, high = document.blockCount(); // blocks below low have lines, from high on not
    if (hasLines(document.lastBlock()))
        return document.characterCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (hasLines(document.findBlockByNumber(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return document.findBlockByNumber(low).position();
}

} // namespace

LayoutPacer::LayoutPacer(QAbstractTextDocumentLayout* layout)
    : QObject(layout), layout_(layout), steps_(new QTimer(this)) {
    steps_->setInterval(0);
    connect(steps_, &QTimer::timeout, this, &LayoutPacer::step);
}

void LayoutPacer::install(QAbstractTextDocumentLayout* layout) {
    layout->installEventFilter(new LayoutPacer(layout));
}

bool LayoutPacer::isStepTimer(QObject* watched, int timerId) const {
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(watched->thread());
    if (!dispatcher)
        return false;
    const auto timers = dispatcher->registeredTimers(watched);
    return std::any_of(timers.begin(), timers.end(), [timerId](const auto& timer) {
        return timer.timerId == timerId && isLayoutStepInterval(qint64(timer.interval));
    });
}

bool LayoutPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != layout_ || event->type() != QEvent::Timer ||
        !isStepTimer(watched, static_cast<QTimerEvent*>(event)->timerId()))
        return false;
    // The layout has more to do: the steps go on until it is done. A document being freed is
    // laid out no more.
    if (paced_ && !steps_->isActive())
        steps_->start();
    return true;
}

bool LayoutPacer::event(QEvent* event) {
    if (event->type() == QEvent::ThreadChange) {
        paced_ = false;
        steps_->stop();
    }
    return QObject::event(event);
}

int LayoutPacer::laidOutBottom(const QAbstractTextDocumentLayout* layout) {
    const QTextDocument& document = *layout->document();
    const int to = firstNotLaidOut(document);
    if (to <= 0)
        return 0;
    // The last paragraph with lines: its place is known without laying anything else out.
    const QTextBlock last = document.findBlock(std::min(to, document.characterCount()) - 1);
    if (!hasLines(last))
        return 0;
    return int(const_cast<QAbstractTextDocumentLayout*>(layout)->blockBoundingRect(last).bottom());
}

int LayoutPacer::laidOutTo(const QAbstractTextDocumentLayout* layout) {
    return firstNotLaidOut(*layout->document());
}

int LayoutPacer::stepsTaken(const QAbstractTextDocumentLayout* layout) {
    if (!layout)
        return 0;
    for (const QObject* child : layout->children())
        if (const auto* pacer = dynamic_cast<const LayoutPacer*>(child))
            return pacer->stepsTaken_;
    return 0;
}

void LayoutPacer::step() {
    ++stepsTaken_;
    const QTextDocument& document = *layout_->document();
    if (hasLines(document.lastBlock())) {
        steps_->stop();
        return;
    }
    // The first part of a cut table laid out: the parts take its column widths before the layout
    // goes on over them, which lays the part out again, and the next, in a step of its own.
    if (auto* viewerDocument = qobject_cast<ViewerDocument*>(layout_->document());
        viewerDocument && ShareColumnWidths(*layout_, viewerDocument->cutTables, kMaxWidthsRelayoutChars))
        return;
    const int from = firstNotLaidOut(document);
    const int last = document.characterCount() - 1;
    const int to = std::min<qint64>(last, from + std::max<qint64>(1000, qint64(charsPerMs_ * kStepMs)));
    QElapsedTimer clock;
    clock.start();
    // Asking where a paragraph stands lays the document out down to it.
    layout_->blockBoundingRect(document.findBlock(to));
    const double ms = std::max(1.0, double(clock.nsecsElapsed()) / 1e6);
    const int reached = firstNotLaidOut(document);
    if (reached > from) {
        // A step grows at most twice over from one to the next: a cheap stretch of the
        // document may come before a costly one.
        charsPerMs_ = std::min(double(reached - from) / ms, charsPerMs_ * 2);
    }
}

} // namespace platform::html
