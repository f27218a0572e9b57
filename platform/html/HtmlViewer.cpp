#include "platform/html/HtmlViewer.h"

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlPieces.h"
#include "platform/html/LaidOut.h"
#include "platform/html/LayoutCost.h"
#include "platform/html/LayoutPacer.h"
#include "platform/html/LayoutWall.h"
#include "platform/html/TableRoom.h"
#include "platform/html/ViewerDocument.h"
#include "platform/io/BoundedRead.h"
#include "platform/threads/HandOver.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <utility>

namespace platform::html {

// One load of a text into the viewer: its state, the build of its documents off the window's
// thread, its one cancel, and the paced layout of the document it shows, driven until the next load
// (a relayout after a change of font, say). Once it ends, nothing of it arrives: the build shares
// with it only copies of the request, the cancel flag and the hand-over, queued to the window.
class DocumentLoad {
public:
    enum class State {
        Building,       // nothing of the text shown yet
        FirstPartShown, // the document of its first part is shown; the whole is being built
        LayingOut,      // the whole document is shown, and laid out in steps
        Done,           // laid out to its end
        Ended,          // ended before it was done
    };

    // A load whose whole document the viewer builds on the window's thread (a short text).
    DocumentLoad() = default;
    // Builds off the window's thread a document of the text's first kFirstPartChars characters,
    // hands it over, then the whole (each checked alone, see MarkupGuard.h): handOver receives each
    // on the window's thread, and owns it. Pictures are asked for on the window's thread.
    DocumentLoad(DocumentRequest request, std::function<void(ViewerDocument*, bool whole)> handOver);
    DocumentLoad(const DocumentLoad&) = delete;
    DocumentLoad& operator=(const DocumentLoad&) = delete;
    ~DocumentLoad() { end(); }

    State state() const { return state_; }
    bool inProgress() const { return state_ < State::Done; }
    // Building or FirstPartShown: the whole document is not shown yet.
    bool building() const { return state_ < State::LayingOut; }

    // A document of the load is shown: its first part, or the whole.
    void shown(bool whole) { state_ = whole ? State::LayingOut : State::FirstPartShown; }
    void laidOut() { state_ = State::Done; }
    // Ends the load when in progress: its thread work is cancelled, and nothing of it arrives.
    void end() {
        *cancel_ = true;
        // Let go here, on the window's thread, while the document shown is still its own: a part
        // held for a whole that will not come goes on.
        if (const QPointer<LayoutPacer> shown = std::exchange(*shownPacer_, nullptr))
            shown->hold(false);
        if (inProgress())
            state_ = State::Ended;
    }

    // Drives the layout of document, now shown, in place of the one before: stepped after each step.
    void layOut(ViewerDocument& document, std::function<void()> stepped) {
        driver_ = std::make_shared<LayoutSteps>(std::move(stepped));
        // The viewer installed the pacer as it took the document.
        *shownPacer_ = LayoutPacer::of(document.documentLayout());
        (*shownPacer_)->setDriver(driver_);
    }

private:
    // Where a head of html of at least minChars characters may end without cutting a tag, comment,
    // script or style.
    static qsizetype HeadEnd(QStringView html, qsizetype minChars) {
        if (html.size() <= minChars)
            return html.size();
        Pieces pieces(html);
        for (Piece p = pieces.next(); p.kind != Piece::Kind::End; p = pieces.next()) {
            if (pieces.position() < minChars)
                continue;
            if (p.kind != Piece::Kind::Text)
                return pieces.position();
            // Text ends at minChars, not within a character reference (its "&" read from the text's
            // start) nor within a surrogate pair.
            const qsizetype textStart = p.text.data() - html.data();
            qsizetype end = std::max(textStart, minChars);
            const QStringView head = html.first(end);
            for (qsizetype amp = head.indexOf(u'&', textStart); amp >= 0; amp = head.indexOf(u'&', amp + 1)) {
                if (const std::optional<Reference> r = ReadReference(html, amp)) {
                    if (r->end > end)
                        return amp;
                    amp = r->end - 1;
                }
            }
            if (end < html.size() && html[end].isLowSurrogate())
                --end;
            return end;
        }
        return html.size();
    }

    State state_ = State::Building;
    std::shared_ptr<std::function<void()>> driver_; // of the document shown last
    std::shared_ptr<QPointer<LayoutPacer>> shownPacer_ = std::make_shared<QPointer<LayoutPacer>>();
    std::shared_ptr<std::atomic_bool> cancel_ = std::make_shared<std::atomic_bool>(false);
};

DocumentLoad::DocumentLoad(DocumentRequest request,
                           std::function<void(ViewerDocument*, bool whole)> handOver) {
    // The build thread asks for a picture on the window's thread and waits for the answer; none
    // once the load ended or the program ends (the window's thread may answer no more).
    request.pictures = AskedOnWindowThread(std::move(request.pictures), cancel_);
    RunOnBuildThread(cancel_, [whole = std::move(request), cancel = cancel_, handOver = std::move(handOver),
                               shown = std::weak_ptr(shownPacer_), windowThread = QThread::currentThread()] {
        // The first part is built alone, its markup checked alone, so that the first screen never
        // waits for a check of the whole page. The check reads from the start, so a first part past
        // a limit is a page past it: its first part is the start of its text. A page past a limit
        // only further on shows its first part as it is, then its text.
        for (const bool isWhole : {false, true}) {
            DocumentRequest request = whole;
            if (!isWhole)
                request.text = whole.text.left(HeadEnd(whole.text, kFirstPartChars));
            std::unique_ptr<ViewerDocument> built = BuildDocument(request, *cancel);
            // What building took is given back once the load has ended (see HtmlViewer).
            request = {};
            if (!built)
                continue; // cancelled
            // A document no load waits for goes to the disposal thread from here; so does every
            // document while the program ends, when the window's thread handles no more events.
            if (*cancel || DocumentThreadsEnding()) {
                DisposeLater(built.release(), false);
                continue;
            }
            built->moveToThread(windowThread);
            // The call queued holds the only reference: whether it runs or is dropped, the delivery
            // goes on the window's thread, never on this one, and the document if nobody takes it to
            // the disposal thread.
            auto delivery = std::make_shared<std::unique_ptr<ViewerDocument, void (*)(ViewerDocument*)>>(
                built.release(), [](ViewerDocument* document) { DisposeLater(document); });
            QMetaObject::invokeMethod(
                qApp, HandedOver([handOver, cancel, delivery = std::move(delivery), isWhole, shown] {
                    if (*cancel)
                        return;
                    const auto deliver = [handOver, cancel, delivery, isWhole] {
                        if (!*cancel)
                            handOver(delivery->release(), isWhole);
                    };
                    // The whole arrives right after a step of its first part's layout, as often as
                    // not: the part is laid out no further, and the whole shown from a timer of its
                    // own (one of no interval would be queued as this call was), after the window's
                    // events and other timers due. The part goes with the hand-over, or goes on
                    // when the load ends first (end()).
                    if (const auto part = isWhole ? shown.lock() : nullptr; part && *part) {
                        (*part)->hold(true);
                        QTimer::singleShot(1, qApp, deliver);
                    } else {
                        deliver();
                    }
                }),
                Qt::QueuedConnection);
        }
    });
}

HtmlViewer::HtmlViewer(QWidget* parent)
    : QTextBrowser(parent), zoomRest_(new QTimer(this)), load_(std::make_unique<DocumentLoad>()) {
    zoomRest_->setSingleShot(true);
    zoomRest_->setInterval(kZoomRestMs);
    connect(zoomRest_, &QTimer::timeout, this, &HtmlViewer::applyZoom);
    load_->laidOut(); // nothing to load yet
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlViewer::onAnchorClicked);
    // A place the reader moves to wins over one asked for that the layout has not reached.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        if (isLoading())
            dropAskedPlace();
    });
    connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { holdScrollToLayout(); });
    adopt(new ViewerDocument);
    pageFont_ = document()->defaultFont();
    zoomBase_ = pageFont_.pointSize();
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

HtmlViewer::~HtmlViewer() {
    blockSignals(true); // whoever listens (the window, say) goes too
    load_->end();
    // A long document is freed off the window's thread.
    QTextDocument* shown = QTextBrowser::document();
    if (shown && shown->parent() == this) {
        setDocument(new QTextDocument(this));
        shown->setParent(nullptr);
        DisposeLater(shown);
    }
}

void HtmlViewer::loadFromString(const QString& html) {
    endLoad();
    // The text before is let go of here, not inside Qt's assignment: ThreadSanitizer sees the build
    // thread's reading of it ordered before its freeing only by the copies dropped in our code.
    QString(html).swap(source_);
    printWalls_ = std::make_shared<WallMemory>();
    dropAskedPlace();
    allSelectedWhenLaidOut_ = false;
    shownAsText_ = false;
    DocumentRequest request{html};
    request.defaultFont = pageFont_;
    request.defaultStyleSheet = pageStyleSheet_;
    request.pictures = [this](const QString& name) { return pictureOf(name); };
    request.page = {qreal(pageWidth()), document()->defaultTextOption()};
    builtHiddenAt_ = 0;
    if (html.size() <= kAtOnceChars && html.count(u'<') <= kAtOnceElements &&
        html.count(u'\n') <= kAtOnceElements && html.count(u"<img", Qt::CaseInsensitive) <= kAtOnceImages) {
        load_ = std::make_unique<DocumentLoad>();
        request.withinLoadCall = true;
        const std::atomic_bool never{false};
        if (ViewerDocument* built = BuildDocument(request, never).release()) {
            present(built, true);
            if (isLoading())
                viewport()->setCursor(Qt::WaitCursor);
            return;
        }
        request.withinLoadCall = false;
    }
    viewport()->setCursor(Qt::WaitCursor);
    if (!isVisible())
        builtHiddenAt_ = pageWidth();
    // The old document goes at once (an empty one shown meanwhile); its memory is given back once
    // the load ended.
    auto* empty = new ViewerDocument;
    empty->setDefaultFont(request.defaultFont);
    empty->setDefaultStyleSheet(request.defaultStyleSheet);
    memoryToGiveBack_ = true;
    adopt(empty);
    load_ = std::make_unique<DocumentLoad>(
        std::move(request), [this](ViewerDocument* built, bool whole) { present(built, whole); });
}

int HtmlViewer::pageWidth() const {
    // A document is first laid out at the viewport's width with the scroll bar on (see adopt).
    int width = viewport()->width();
    if (!verticalScrollBar()->isVisible())
        width -= verticalScrollBar()->sizeHint().width();
    return std::max(width, 1);
}

void HtmlViewer::present(ViewerDocument* document, bool whole) {
    // The whole document replaces its first part (a prefix of it, laid out alike) at the same place,
    // with the same selection.
    const bool replacingPart = load_->state() == DocumentLoad::State::FirstPartShown;
    const int scroll = verticalScrollBar()->value();
    QTextCursor before = textCursor();
    const bool allSelected = before.hasSelection() && before.selectionStart() == 0 &&
                             before.selectionEnd() >= QTextBrowser::document()->characterCount() - 1;
    const int anchor = before.anchor();
    const int position = before.position();
    before = QTextCursor(); // no cursor may stay on the document that goes
    // Where the layout has the viewport's last line, read without a cursor, which would lay the
    // document that goes out further to stand at it.
    const QPointF bottomRight(horizontalScrollBar()->value() + viewport()->width() - 1,
                              scroll + viewport()->height() - 1);
    const int shownTo =
        std::max(0, QTextBrowser::document()->documentLayout()->hitTest(bottomRight, Qt::FuzzyHit));

    adopt(document);
    load_->layOut(*document, [this] { watchLayout(); });
    shownAsText_ = document->plain;

    if (replacingPart) {
        const int end = document->characterCount() - 1;
        QTextCursor after(document);
        if (!allSelected) {
            after.setPosition(std::min(anchor, end));
            after.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
        }
        setTextCursor(after);
        // Made when the layout is done, shown and copied as if made until then (a selection reaching
        // the end lays the whole document out at once).
        allSelectedWhenLaidOut_ |= allSelected;
        if (!placeAskedFor() && !toEnd_) {
            if (scroll > 0)
                document->documentLayout()->blockBoundingRect(document->findBlock(std::min(shownTo, end)));
            // The layout reports its new size later; the range holds the place meanwhile.
            QScrollBar* const bar = verticalScrollBar();
            bar->setRange(0, std::max(bar->maximum(), scroll));
            bar->setValue(scroll);
        }
    }
    const DocumentLoad* const load = load_.get();
    load_->shown(whole);
    if (!replacingPart) {
        emit firstScreenShown();
        if (load_.get() != load)
            return; // a new load began meanwhile
    }
    if (whole) {
        // Complete when the load call returns (also a page cut down to little).
        if (isVisible() && LaidOutInOneStep(*document, kAtOnceChars, kAtOnceElements))
            ensureLayoutFinished();
        watchLayout();
    }
}

void HtmlViewer::holdScrollToLayout() {
    // While the layout runs, the range is the height laid out: the control's guess at the whole
    // would let a drag to the end lay the rest out in one step.
    if (!isLoading() || load_->building())
        return;
    QScrollBar* const bar = verticalScrollBar();
    if (layoutDone()) {
        const int whole = int(std::ceil(document()->documentLayout()->documentSize().height()));
        bar->setMaximum(std::max({bar->maximum(), 0, whole - viewport()->height()}));
        return;
    }
    const int bottom = LaidOutBottom(document()->documentLayout());
    const int most = std::max(0, bottom - viewport()->height());
    if (bar->maximum() > most)
        bar->setMaximum(std::max(most, bar->value()));
}

bool HtmlViewer::placeAskedFor() const {
    return pendingPosition_ >= 0 || pendingAnchorAt_ >= 0 || !pendingAnchor_.isEmpty();
}

void HtmlViewer::dropAskedPlace() {
    pendingAnchor_.clear();
    pendingAnchorAt_ = -1;
    pendingPosition_ = -1;
    toEnd_.reset();
}

void HtmlViewer::adopt(ViewerDocument* document) {
    document->resourceHandler = [this](int type, const QUrl& name) { return loadResource(type, name); };
    document->setParent(this);
    LayoutPacer::install(document->documentLayout());
    // A document of the viewer's own goes after the change; the first one, the control frees.
    QTextDocument* const old =
        QTextBrowser::document()->parent() == this ? QTextBrowser::document() : nullptr;
    // The document that goes is laid out no more, and the one that comes is laid out no narrower
    // than it may be from its first step (narrower, it could reach the layout's wall): an empty one
    // stands between them while the scroll bar and the width change. The scroll bar stands before
    // the first layout, so that a long document is laid out once.
    setDocument(spacer_);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollBarLetGo_ = false;
    leastWidth_ = int(std::ceil(document->leastLayoutWidth));
    setLineWrapColumnOrWidth(leastWidth_); // set now, so that a narrow window lays out once
    holdLayoutWidth();
    // A document laid out in one go needs no stops in its cut tables (TableRoom.h).
    if (LaidOutInOneStep(*document, kAtOnceChars, kAtOnceElements))
        FoldAllTableRoom(*document);
    setDocument(document);
    if (old) {
        old->setParent(nullptr);
        // Memory is given back once a load built off the window's thread ended, never during it.
        DisposeLater(old, !memoryToGiveBack_);
    }
    verticalScrollBar()->setValue(0);
}

void HtmlViewer::holdLayoutWidth() {
    // Each change of the mode or of the fixed width lays the shown document out anew.
    if (viewport()->width() >= leastWidth_) {
        setLineWrapMode(WidgetWidth);
        return;
    }
    if (lineWrapColumnOrWidth() != leastWidth_)
        setLineWrapColumnOrWidth(leastWidth_);
    setLineWrapMode(FixedPixelWidth);
}

void HtmlViewer::keepPlaceForNewLayout() {
    // The control lays a document out anew down to the bottom of the window in one go: scrolled
    // far down a long page, that is all of it above (2,000 rows of a costly table held the
    // window 0.4 s). It is laid out from the top in steps instead, and the text at the top of the
    // window kept as a place asked for, reached as the layout gets there, as a zoom keeps it. A
    // document laid out in one go keeps its place at once; a first part is left alone (see
    // watchLayout).
    if (verticalScrollBar()->value() == 0 || load_->building() ||
        LaidOutInOneStep(*document(), kAtOnceChars, kAtOnceElements))
        return;
    if (!placeAskedFor() && !toEnd_)
        pendingAnchorAt_ = positionAtTop();
    verticalScrollBar()->setValue(0);
}

int HtmlViewer::positionAtTop() const {
    // Within the document's margin, a table's row shown at the top would be the place before the
    // table, and across the window, the parts of a cut table meet: just within the margin.
    const qreal x = horizontalScrollBar()->value() + document()->documentMargin() + 1;
    return document()->documentLayout()->hitTest(QPointF(x, verticalScrollBar()->value()), Qt::FuzzyHit);
}

void HtmlViewer::resizeEvent(QResizeEvent* event) {
    // The layout of a new width begins anew from the top, in stretches between its stops: the room
    // of cut tables folded since stands again first (TableRoom.h), while the document's page is
    // 0 by 0, so that nothing is laid out before the new width is (a page of QSizeF(), -1 by -1,
    // Qt lays out at that width, down to the last room that changed). Not in a page shorter than
    // the window: its room would bring the scroll bar, whose width would fold it again, and so on.
    // The control lays the document out anew at a new width, and at the same one when the width is
    // held or let go (holdLayoutWidth).
    QTextDocument* const shown = document();
    const QSizeF page = shown->pageSize();
    // A page that fits the window once laid out may be taller while it is laid out anew, by the
    // room of its cut tables: the scroll bar let go came back, and the width it takes would lay the
    // page out anew, fitting, without it, and so on for ever. Back, it stays for this document.
    if (scrollBarLetGo_ && verticalScrollBar()->isVisible() && !layoutDone())
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const bool narrow = viewport()->width() < leastWidth_;
    const bool anew = !page.isNull() && (std::max(viewport()->width(), leastWidth_) != page.width() ||
                                         narrow != (lineWrapMode() == FixedPixelWidth));
    if (anew)
        keepPlaceForNewLayout();
    const bool standRoom =
        anew && LaidOutBottom(shown->documentLayout()) > viewport()->height() && HasFoldedTableRoom(*shown);
    if (standRoom) {
        shown->setPageSize(QSizeF(0, 0));
        StandAllTableRoom(*shown);
    }
    // The document is laid out anew once: a width narrower than it may be laid out at is held
    // before the control lays out at the new width (which it does at the widget's width only), the
    // widget's width taken back after it.
    if (narrow)
        holdLayoutWidth();
    QTextBrowser::resizeEvent(event);
    if (!narrow)
        holdLayoutWidth();
    if (standRoom && shown->pageSize().isNull())
        shown->setPageSize(page); // the control kept its width after all
}

bool HtmlViewer::layoutDone() const {
    return LayoutPacer::laidOut(document()->documentLayout()); // the layout runs from the top down
}

void HtmlViewer::watchLayout() {
    const bool visible = isVisible();
    const bool done = layoutDone();
    // A first part is left alone: it keeps the scroll bar on (taken off, it would lay the part out
    // again at the new width, and again with it back on when the whole comes).
    if (visible && !load_->building()) {
        if (done && verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn && !scrollBarLetGo_) {
            scrollBarLetGo_ = true;
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        holdScrollToLayout();
        applyPendingPlace();
        if (toEnd_) {
            if (done) {
                QTextCursor cursor = textCursor();
                cursor.movePosition(QTextCursor::End, *std::exchange(toEnd_, std::nullopt));
                setTextCursor(cursor);
            }
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        }
        if (done && std::exchange(allSelectedWhenLaidOut_, false))
            selectAll();
    }
    // A hidden viewer's load ends once built; it lays out when shown.
    if (isLoading() && !load_->building() && (done || !visible)) {
        load_->laidOut();
        endLoad();
        emit loaded();
    }
}

void HtmlViewer::endLoad() {
    load_->end();
    viewport()->unsetCursor();
    if (std::exchange(memoryToGiveBack_, false))
        GiveBackFreeMemoryLater();
}

void HtmlViewer::stopLoading() {
    endLoad();
    if (waitLoop_)
        waitLoop_->quit();
}

bool HtmlViewer::isLoading() const {
    return load_->inProgress();
}

bool HtmlViewer::waitForLoaded(int timeoutMs) {
    applyZoom();
    if (!isLoading())
        return true;
    const QPointer<HtmlViewer> self(this);
    QEventLoop loop;
    QEventLoop* const outer = std::exchange(waitLoop_, &loop);
    connect(this, &HtmlViewer::loaded, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0)
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (!self)
        return false;
    waitLoop_ = outer;
    return !isLoading();
}

bool HtmlViewer::failWith(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

bool HtmlViewer::loadFromFile(const QString& path, QString* error) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile())
        return failWith(error, QStringLiteral("not a file: %1").arg(path));
    if (info.size() > kMaxFileBytes)
        return failWith(error, QStringLiteral("file too large (%1 bytes): %2").arg(info.size()).arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return failWith(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    QByteArray bytes;
    const io::ReadOutcome read = io::ReadAtMost(file, kMaxFileBytes, bytes);
    if (read == io::ReadOutcome::TooLarge)
        return failWith(error, QStringLiteral("file too large: %1").arg(path));
    if (read == io::ReadOutcome::Failed)
        return failWith(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    loadFromBytes(bytes);
    return true;
}

void HtmlViewer::ensureLayoutFinished() const {
    // Asking for the size finishes the layout, which also updates the scroll bar's range.
    document()->documentLayout()->documentSize();
}

int HtmlViewer::verticalPosition() const {
    return pendingPosition_ >= 0 ? pendingPosition_ : verticalScrollBar()->value();
}

void HtmlViewer::setVerticalPosition(int pixels) {
    pendingAnchor_.clear();
    pendingAnchorAt_ = -1;
    pendingPosition_ = std::max(0, pixels);
    if (isVisible() && !isLoading())
        ensureLayoutFinished();
    watchLayout();
}

void HtmlViewer::reformat() {
    const int position = verticalScrollBar()->value();
    if (!isLoading() && LaidOutInOneStep(*document(), kAtOnceChars, kAtOnceElements)) {
        ensureLayoutFinished();
        verticalScrollBar()->setValue(position);
    } else if (!isLoading() && position > 0 && !placeAskedFor()) {
        // A long document is laid out in steps, as when it loaded: the place is kept until then.
        pendingPosition_ = position;
    }
    viewport()->update();
}

void HtmlViewer::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    // A long page asked for while the viewer was hidden (a window opened with its page) was built
    // for the width a widget has before it is first shown: the columns of its cut tables and its
    // measure under the layout's wall are taken anew at the width it shows it at, once the window
    // has taken its place (which it may do as it shows, after its viewer).
    if (builtHiddenAt_ > 0)
        QTimer::singleShot(0, this, [this] {
            if (const int hiddenWidth = std::exchange(builtHiddenAt_, 0);
                hiddenWidth > 0 && isVisible() && hiddenWidth != pageWidth() && !source_.isEmpty())
                rebuild(false);
        });
    if (!isLoading() && LaidOutInOneStep(*document(), kAtOnceChars, kAtOnceElements))
        ensureLayoutFinished();
    watchLayout();
}

void HtmlViewer::hideEvent(QHideEvent* event) {
    QTextBrowser::hideEvent(event);
    if (isLoading() && !event->spontaneous() && !window()->isVisible())
        stopLoading();
}

void HtmlViewer::keyPressEvent(QKeyEvent* event) {
    // End and Home go to the document's end and top (with Shift+Ctrl, selecting), also in a table
    // wider than the window and while the layout runs.
    const auto alone = [event](Qt::Key key) {
        return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    };
    const bool selectToEnd = event->matches(QKeySequence::SelectEndOfDocument);
    const bool selectToTop = event->matches(QKeySequence::SelectStartOfDocument);
    static constexpr Qt::Key kMoves[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down,
                                         Qt::Key_Space};
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (control && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)) {
        zoomBy(1);
    } else if (control && event->key() == Qt::Key_Minus) {
        zoomBy(-1);
    } else if (control && event->key() == Qt::Key_0 && zoomBase_ > 0) {
        zoomTo(zoomBase_);
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAllText();
    } else if (allSelectedWhenLaidOut_ && event->matches(QKeySequence::Copy)) {
        copySelectionToClipboard();
    } else if (selectToEnd || event->matches(QKeySequence::MoveToEndOfDocument) || alone(Qt::Key_End)) {
        dropAskedPlace(); // reached as the layout gets there, never in one step
        toEnd_ = selectToEnd ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        watchLayout();
    } else if (selectToTop || event->matches(QKeySequence::MoveToStartOfDocument) || alone(Qt::Key_Home)) {
        dropAskedPlace();
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::Start,
                            selectToTop ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
        verticalScrollBar()->setValue(0);
    } else {
        if (isLoading() && std::find(std::begin(kMoves), std::end(kMoves), event->key()) != std::end(kMoves))
            dropAskedPlace();
        QTextBrowser::keyPressEvent(event);
        return;
    }
    event->accept();
}

void HtmlViewer::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // Select all and copy are the viewer's own: the whole document, also while it loads.
    for (QAction* action : menu->actions()) {
        void (HtmlViewer::*own)() = nullptr;
        if (action->objectName() == u"select-all")
            own = &HtmlViewer::selectAllText;
        else if (action->objectName() == u"edit-copy" && allSelectedWhenLaidOut_)
            own = &HtmlViewer::copySelectionToClipboard;
        if (!own)
            continue;
        action->disconnect();
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, own);
    }
    menu->exec(event->globalPos());
}

void HtmlViewer::mousePressEvent(QMouseEvent* event) {
    if (std::exchange(allSelectedWhenLaidOut_, false))
        viewport()->update();
    QTextBrowser::mousePressEvent(event);
}

void HtmlViewer::paintEvent(QPaintEvent* event) {
    if (!allSelectedWhenLaidOut_) {
        QTextBrowser::paintEvent(event);
        return;
    }
    // All shown selected as the control shows a selection, laid out no further than painted.
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(event->rect().translated(offset));
    for (const ExtraSelection& extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    QAbstractTextDocumentLayout* const layout = document()->documentLayout();
    layout->hitTest(QPointF(0, context.clip.bottom()), Qt::FuzzyHit); // lays out as far as painting does
    const int to = LaidOutTo(layout);
    QAbstractTextDocumentLayout::Selection all;
    all.cursor = QTextCursor(document());
    if (to >= document()->characterCount()) {
        all.cursor.select(QTextCursor::Document);
    } else {
        // A cursor ending in a paragraph lays the document out down to it: this one starts at the
        // first paragraph not laid out, its other end going to the top.
        all.cursor = QTextCursor(document()->findBlock(to));
        all.cursor.setPosition(0, QTextCursor::KeepAnchor);
    }
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    all.format.setBackground(context.palette.brush(group, QPalette::Highlight));
    all.format.setForeground(context.palette.brush(group, QPalette::HighlightedText));
    context.selections.append(all);
    layout->draw(&painter, context);
}

void HtmlViewer::applyPendingPlace() {
    if (!pendingAnchor_.isEmpty())
        pendingAnchorAt_ = findAnchor(std::exchange(pendingAnchor_, QString()));
    if (pendingAnchorAt_ < 0 && pendingPosition_ < 0)
        return;
    const bool done = layoutDone();
    int y = pendingPosition_;
    if (pendingAnchorAt_ >= 0) {
        if (!done && !HasLines(document()->findBlock(pendingAnchorAt_)))
            return;
        QTextCursor cursor(document());
        cursor.setPosition(pendingAnchorAt_);
        y = cursorRect(cursor).top() + verticalScrollBar()->value(); // in document pixels
    }
    if (done || verticalScrollBar()->maximum() >= y) {
        pendingAnchorAt_ = pendingPosition_ = -1;
        verticalScrollBar()->setValue(y);
    }
}

int HtmlViewer::findAnchor(const QString& name) const {
    const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
    for (const QString& wanted : decoded != name ? QStringList{name, decoded} : QStringList{name}) {
        const auto names = [&wanted](const QTextCharFormat& format) {
            return format.isAnchor() && format.anchorNames().contains(wanted);
        };
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (names(block.charFormat()))
                return block.position();
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (names(it.fragment().charFormat()))
                    return it.fragment().position();
        }
    }
    return -1;
}

bool HtmlViewer::positionToAnchor(const QString& anchor) {
    const QString name = anchor.startsWith(u'#') ? anchor.mid(1) : anchor;
    if (name.isEmpty())
        return false;
    pendingPosition_ = -1;
    pendingAnchorAt_ = -1;
    if (isLoading()) {
        pendingAnchor_ = name; // looked up when the layout gets there
    } else {
        if ((pendingAnchorAt_ = findAnchor(name)) < 0)
            return false;
        pendingAnchor_.clear();
        if (isVisible())
            ensureLayoutFinished();
    }
    watchLayout();
    return true;
}

namespace {

// What the build of a shown document found; nothing for one the viewer did not build.
BuildFindings findingsOf(const QTextDocument* document) {
    const auto* built = qobject_cast<const ViewerDocument*>(document);
    return built ? built->findings : BuildFindings();
}

} // namespace

bool HtmlViewer::findText(const QString& text, bool matchCase, bool wrapAround) {
    if (text.isEmpty())
        return false;
    // The found text is shown, which needs the layout up to it.
    if (!waitForLoaded())
        return false;
    allSelectedWhenLaidOut_ = false;
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int from = textCursor().selectionEnd();
    const BuildFindings findings = findingsOf(document());
    QTextCursor found = FindInJoinedText(*document(), findings, text, from, sensitivity);
    // A search from the top has read the whole document already.
    if (found.isNull() && wrapAround && from > 0)
        found = FindInJoinedText(*document(), findings, text, 0, sensitivity);
    if (!found.isNull())
        setTextCursor(found);
    return !found.isNull();
}

void HtmlViewer::selectAllText() {
    if (isLoading()) {
        // Made when the layout is done, so as not to lay the whole document out in one step.
        allSelectedWhenLaidOut_ = true;
        viewport()->update();
        emit selectionChanged();
        return;
    }
    selectAll();
}

QString HtmlViewer::selectedPlainText() const {
    const BuildFindings findings = findingsOf(document());
    if (allSelectedWhenLaidOut_)
        return JoinedPlainText(*document(), findings, 0, document()->characterCount() - 1);
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    return JoinedPlainText(*document(), findings, cursor.selectionStart(), cursor.selectionEnd());
}

void HtmlViewer::copySelectionToClipboard() {
    if (allSelectedWhenLaidOut_ && load_->building()) {
        // Waits for the whole document: nothing is copied when the load or the viewer ends first.
        const QPointer<HtmlViewer> self(this);
        const DocumentLoad* const load = load_.get();
        while (self && load_.get() == load && load->building())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!self || load_.get() != load || load->state() == DocumentLoad::State::Ended ||
            !allSelectedWhenLaidOut_)
            return;
    }
    if (const QString text = selectedPlainText(); !text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

QMimeData* HtmlViewer::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(selectedPlainText());
    return data;
}

void HtmlViewer::setDefaultFont(const QString& family, int pointSize) {
    zoomTo_ = 0; // the size set wins over one zoomed to
    QFont font = pageFont_;
    if (!family.isEmpty())
        font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    if (font.pointSize() > 0)
        zoomBase_ = font.pointSize();
    reloadWith(font, pageStyleSheet_);
}

void HtmlViewer::setFixedFont(const QString& family) {
    const QString quoted = QString(family).remove(QLatin1Char('\'')).remove(QLatin1Char('\\'));
    reloadWith(pageFont_,
               family.isEmpty()
                   ? QString()
                   : QStringLiteral("pre, tt, code, kbd, samp { font-family: '%1'; }").arg(quoted));
}

void HtmlViewer::zoomBy(int steps) {
    const int points = pageFont_.pointSize() > 0 ? pageFont_.pointSize() : QFontInfo(pageFont_).pointSize();
    zoomTo((zoomTo_ > 0 ? zoomTo_ : points) + steps);
}

void HtmlViewer::zoomTo(int points) {
    zoomTo_ = std::clamp(points, kLeastZoomPoints, kMostZoomPoints);
    zoomRest_->start();
}

void HtmlViewer::applyZoom() {
    zoomRest_->stop();
    if (const int points = std::exchange(zoomTo_, 0); points > 0) {
        QFont font = pageFont_;
        font.setPointSize(points);
        reloadWith(font, pageStyleSheet_, true);
    }
}

void HtmlViewer::reloadWith(const QFont& font, const QString& styleSheet, bool keepText) {
    if (font == pageFont_ && styleSheet == pageStyleSheet_)
        return;
    pageFont_ = font;
    pageStyleSheet_ = styleSheet;
    // Also the document shown, which has no lines for it to take anew while it is empty.
    if (source_.isEmpty()) {
        document()->setDefaultFont(font);
        document()->setDefaultStyleSheet(styleSheet);
        return;
    }
    rebuild(keepText);
}

void HtmlViewer::rebuild(bool keepText) {
    // A page's bounds and its measure under the layout's wall were taken with its fonts and at its
    // width: it is built anew. The place shown goes with it: what was asked for and not reached yet, else the
    // pixels shown, or with the zoom the first character at the top (its pixels move with the font).
    QString anchor = pendingAnchor_;
    int at = pendingAnchorAt_;
    int pixels = pendingPosition_;
    if (!placeAskedFor() && !load_->building() && verticalScrollBar()->value() > 0) {
        if (keepText)
            at = positionAtTop();
        else
            pixels = verticalScrollBar()->value();
    }
    const QString html = source_;
    loadFromString(html);
    pendingAnchor_ = anchor;
    pendingAnchorAt_ = at < 0 ? -1 : std::min(at, document()->characterCount() - 1);
    pendingPosition_ = pixels;
    watchLayout();
}

void HtmlViewer::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QTextBrowser::wheelEvent(event);
        return;
    }
    // A notch is 120; a touchpad's finer steps add up to one.
    wheelZoom_ += event->angleDelta().y();
    const int steps = wheelZoom_ / 120;
    wheelZoom_ -= steps * 120;
    event->accept();
    if (steps != 0)
        zoomBy(steps);
}

void HtmlViewer::changeEvent(QEvent* event) {
    // QTextEdit gives the widget's font to the document shown, which would lay it out anew at once,
    // past the guard: the page keeps the viewer's own (setDefaultFont).
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        QAbstractScrollArea::changeEvent(event);
        return;
    }
    QTextBrowser::changeEvent(event);
}

void HtmlViewer::setBackgroundColor(const QColor& color) {
    for (QWidget* widget : {viewport(), static_cast<QWidget*>(this)}) {
        QPalette pal = widget->palette();
        pal.setColor(QPalette::Base, color);
        widget->setPalette(pal);
    }
}

void HtmlViewer::mouseReleaseEvent(QMouseEvent* event) {
    // The base class activates a link during the release: the href is kept as written, not as a
    // URL rebuilt from it.
    clickHref_ = anchorAt(event->position().toPoint());
    clickControl_ = event->modifiers().testFlag(Qt::ControlModifier);
    QTextBrowser::mouseReleaseEvent(event);
    clickHref_.clear();
}

void HtmlViewer::onAnchorClicked(const QUrl& url) {
    QString href = clickHref_; // empty but during a release
    bool control = clickControl_;
    if (href.isEmpty()) {
        // From the keyboard: the link is the selection.
        if (const QTextCursor cursor = textCursor(); cursor.hasSelection()) {
            QTextCursor probe(document());
            probe.setPosition(cursor.selectionStart() + 1);
            href = probe.charFormat().anchorHref();
        }
        control = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    }
    if (href.isEmpty())
        href = url.toString();
    emit hotSpotClicked(href, control);
}

void HtmlViewer::doSetSource(const QUrl&, QTextDocument::ResourceType) {} // never navigates by itself

QVariant HtmlViewer::loadResource(int type, const QUrl& name) {
    // Never empty: on an empty answer the document would read the name from disk itself.
    if (type != QTextDocument::ImageResource)
        return QString();
    // The picture is asked for by its src as written, not by the url the document made of it: as
    // the document was built, its names were kept (a walk over a long one would hold the window).
    auto* shown = qobject_cast<ViewerDocument*>(document());
    const QByteArray picture =
        pictureOf(shown ? shown->imageNames.value(name, name.toString()) : name.toString());
    if (picture.isEmpty())
        return ShownPicture(picture);
    const std::shared_ptr<std::atomic<qint64>> costLeft =
        shown ? shown->picturesCostLeft : std::make_shared<std::atomic<qint64>>(kPagePicturesCost);
    // A paint of pictures decodes the cheap ones, up to a few, at once (also thousands of small
    // ones, each a few pixels wide), and the rest on the build thread.
    if (decodedAtOnce_ < kDecodeAtOncePictures) {
        if (decodedAtOnce_++ == 0) {
            atOnceCostLeft_ = kDecodeAtOnceTotal;
            QTimer::singleShot(0, this, [this] { decodedAtOnce_ = 0; });
        }
        PictureBudget budget;
        budget.left = costLeft->load();
        budget.atOnceLeft = atOnceCostLeft_;
        const qint64 before = budget.left;
        const std::optional<QImage> image = DecodeWithin(picture, budget);
        atOnceCostLeft_ = budget.atOnceLeft;
        costLeft->fetch_sub(before - budget.left);
        if (image)
            return *image;
    }
    DecodeForDocument(document(), name, picture, costLeft, [shown = QPointer<QWidget>(viewport())] {
        if (shown)
            shown->update();
    });
    return ShownPicture({}); // a transparent dot until decoded
}

} // namespace platform::html
