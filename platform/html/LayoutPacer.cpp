#include "platform/html/LayoutPacer.h"

#include "platform/html/GiveBackTiming.h"
#include "platform/html/LaidOut.h"
#include "platform/html/LayoutCost.h"
#include "platform/html/TableRoom.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace platform::html {

namespace {

// Whether a top-level table that costs the layout more than kDenseTableCostPerChar for each of its
// characters (LayoutPrices.h) starts at position, or after the empty paragraph Qt keeps before one.
bool denseTableAt(const QTextDocument& document, int position) {
    for (const int at : {position, document.findBlock(position).next().position()}) {
        QTextFrame* frame = document.frameAt(at);
        while (frame && frame->parentFrame() != document.rootFrame())
            frame = frame->parentFrame();
        if (const auto* table = qobject_cast<const QTextTable*>(frame))
            return TopLevelTableCost(*table) >
                   kDenseTableCostPerChar * (table->lastPosition() - table->firstPosition());
    }
    return false;
}

// The end of what a change told from position covers: the top-level paragraphs and tables from
// there on that cost kMaxPartCost together, one at least. Qt lays a change out in one go when its
// layout had reached the end before it (a fold moved the rest without laying it out): told the whole
// rest, it laid 2,000 pixels of tables out, rooms and all, in one step of 80 to 130 ms.
int toldChangedEnd(const QTextDocument& document, int position) {
    qint64 cost = 0;
    int end = position;
    for (QTextBlock block = document.findBlock(position); block.isValid() && cost < kMaxPartCost;) {
        QTextFrame* frame = document.frameAt(block.position());
        while (frame && frame->parentFrame() && frame->parentFrame() != document.rootFrame())
            frame = frame->parentFrame();
        if (frame && frame != document.rootFrame()) {
            const auto* table = qobject_cast<const QTextTable*>(frame);
            cost += table ? TopLevelTableCost(*table) : kBlockCost;
            end = frame->lastPosition() + 1;
            block = document.findBlock(end);
        } else {
            cost += BlockCost(block);
            end = block.position() + block.length();
            block = block.next();
        }
    }
    return std::min(end, document.characterCount());
}

bool isStepTimer(QObject* watched, int timerId) {
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(watched->thread());
    if (!dispatcher)
        return false;
    const auto timers = dispatcher->registeredTimers(watched);
    // Of the layout's two timers, that of its steps waits between them; that of its size report
    // has no interval.
    return std::any_of(timers.begin(), timers.end(), [timerId](const auto& timer) {
        return timer.timerId == timerId && qint64(timer.interval) > 0;
    });
}

} // namespace

LayoutPacer::LayoutPacer(QAbstractTextDocumentLayout* layout, int stepMs)
    : QObject(layout), layout_(layout), stepMs_(stepMs), steps_(new QTimer(this)),
      rooms_(TablesWithRoom(*layout->document())) {
    // One step at a time: a repeating timer of no interval (a new QTimer's) can run twice without
    // the window's events between.
    steps_->setSingleShot(true);
    connect(steps_, &QTimer::timeout, this, &LayoutPacer::step);
    // Told after what the size report set off (the scroll bar's new range, say).
    connect(
        layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] {
            // Qt lays a short document out to its end at once, without a step of its own (at a new
            // width, say): the room of a cut table it passed stands until a step folds it.
            if (paced_ && !held_ && !steps_->isActive() && !finished()) {
                steps_->start();
                setStepping(true);
            }
            if (const std::shared_ptr<LayoutSteps> driver = driver_.lock(); driver && *driver && paced_)
                (*driver)();
        },
        Qt::QueuedConnection);
    layout->installEventFilter(this);
}

LayoutPacer* LayoutPacer::install(QAbstractTextDocumentLayout* layout, int stepMs) {
    return new LayoutPacer(layout, stepMs);
}

LayoutPacer* LayoutPacer::of(const QAbstractTextDocumentLayout* layout) {
    if (layout)
        for (QObject* child : layout->children())
            if (auto* pacer = dynamic_cast<LayoutPacer*>(child))
                return pacer;
    return nullptr;
}

bool LayoutPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != layout_ || event->type() != QEvent::Timer ||
        !isStepTimer(watched, static_cast<QTimerEvent*>(event)->timerId()))
        return false;
    // A document being freed is laid out no more.
    if (paced_ && !held_ && !steps_->isActive()) {
        steps_->start();
        setStepping(true);
    }
    return true;
}

LayoutPacer::~LayoutPacer() {
    setStepping(false);
}

void LayoutPacer::setStepping(bool stepping) {
    if (std::exchange(stepping_, stepping) != stepping)
        NoteBusy(stepping);
}

void LayoutPacer::hold(bool held) {
    if (std::exchange(held_, held) == held)
        return;
    if (held) {
        steps_->stop();
        setStepping(false);
    } else if (paced_ && !finished()) {
        steps_->start();
        setStepping(true);
    }
}

bool LayoutPacer::event(QEvent* event) {
    if (event->type() == QEvent::ThreadChange) {
        paced_ = false;
        driver_.reset();
        steps_->stop();
        setStepping(false);
        QCoreApplication::removePostedEvents(this);
    }
    return QObject::event(event);
}

QTextTable* LayoutPacer::roomPassed() {
    // The room stands again for a new layout of the whole (TableRoom.h).
    if (nextRoom_ > 0 && HasStandingRoom(*rooms_[nextRoom_ - 1]))
        nextRoom_ = 0;
    const int reached = LaidOutTo(layout_);
    for (; nextRoom_ < rooms_.size(); ++nextRoom_) {
        QTextTable* part = rooms_[nextRoom_];
        if (HasStandingRoom(*part))
            return part->lastPosition() < reached ? part : nullptr;
    }
    return nullptr;
}

bool LayoutPacer::finished() {
    return HasLines(layout_->document()->lastBlock()) && !roomPassed();
}

bool LayoutPacer::laidOut(const QAbstractTextDocumentLayout* layout) {
    LayoutPacer* const pacer = of(layout);
    return pacer ? pacer->finished() : HasLines(layout->document()->lastBlock());
}

int LayoutPacer::stepsTaken(const QAbstractTextDocumentLayout* layout) {
    const LayoutPacer* pacer = of(layout);
    return pacer ? pacer->stepsTaken_ : 0;
}

void LayoutPacer::step() {
    ++stepsTaken_;
    const QTextDocument& document = *layout_->document();
    const std::shared_ptr<LayoutSteps> driver = driver_.lock(); // lives while it is told of the step
    QElapsedTimer clock;
    clock.start();
    qint64 lastStretchNs = 0;
    const int start = LaidOutTo(layout_);
    // Laid out anew (the first step, or after a change of width): the layout's own first step
    // doubled its step to 2,000 characters, as a long stretch would have. The room of cut tables
    // stands again (TableRoom.h).
    if (start < reachedBefore_ || stepsTaken_ == 1) {
        lastStretchChars_ = std::max(lastStretchChars_, 2 * kLeastStretchChars + 1);
        nextRoom_ = 0;
    }
    int from = start;
    while (!finished() && clock.nsecsElapsed() + lastStretchNs < stepMs_ * 1000000LL &&
           from - start < kMaxStepChars) {
        const qint64 stretchStart = clock.nsecsElapsed();
        const QTextBlock next = document.findBlock(from).next();
        // The room of a cut table the layout passed is folded away: the layout goes over what lies
        // between its last stop above and the room again, moving it up without laying it out anew,
        // lays the part that had the room out again and goes on to its next stop. A change lays out
        // only what it changed and the tables not laid out yet, and moves the rest, paragraphs not
        // laid out yet too: the rest is told changed with a room the layout stopped right after.
        QTextTable* const room = roomPassed();
        if (room && from != start)
            break; // a fold lays a whole group out after its part: it begins a step
        if (room) {
            QTextCursor edit(layout_->document());
            edit.beginEditBlock();
            FoldTableRoom(*room);
            if (from == room->lastPosition() + 2) {
                const int changed = room->firstPosition() - 1;
                layout_->document()->markContentsDirty(changed, document.characterCount() - changed);
            }
            edit.endEditBlock();
        } else if (!next.isValid()) {
            // The last paragraph: the layout ends with it, told changed if a change moved it
            // without laying it out.
            layout_->documentSize();
            if (!HasLines(document.lastBlock()))
                layout_->document()->markContentsDirty(from, document.characterCount() - from);
            break;
        } else if (lastStretchSlow_ || stalled_ ||
                   (lastStretchChars_ > 2 * kLeastStretchChars && denseTableAt(document, from))) {
            // Asking where a paragraph below the layout stands lays the document out to the next
            // check point at least as many characters on as the layout's own last step took
            // (doubled at each). After a slow stretch, and before a dense table after a long one,
            // what follows is told changed instead: the layout then goes on in stretches of
            // kLeastStretchChars, as short costly tables would crowd a longer one. Only a stretch's
            // worth is told (toldChangedEnd): what a change moved without laying it out further
            // down stalls a later stretch in turn.
            layout_->document()->markContentsDirty(from, toldChangedEnd(document, from) - from);
        } else {
            layout_->blockBoundingRect(next);
        }
        const int reached = LaidOutTo(layout_);
        if (reached <= from && !room) {
            // Paragraphs a change moved without laying them out stand below where the layout
            // goes on: they are told changed, once.
            if (!std::exchange(stalled_, true))
                continue;
            break; // no further this step
        }
        stalled_ = false;
        lastStretchChars_ = reached - from;
        from = reached;
        lastStretchNs = clock.nsecsElapsed() - stretchStart;
        lastStretchSlow_ = lastStretchNs > kStepMs * 1000000LL;
    }
    reachedBefore_ = from;
    if (!finished() && !held_)
        steps_->start();
    else
        setStepping(false);
    if (driver && *driver)
        (*driver)();
}

} // namespace platform::html
