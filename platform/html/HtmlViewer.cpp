#include "platform/html/HtmlViewer.h"

#include "platform/html/DocumentLoad.h"
#include "platform/html/HtmlDecoding.h"
#include "platform/html/LayoutCost.h"
#include "platform/html/LayoutPacer.h"
#include "platform/html/LayoutWall.h"
#include "platform/html/LongTables.h"
#include "platform/html/MarkupGuard.h"
#include "platform/html/PictureDecoding.h"
#include "platform/html/ViewerDocument.h"
#include "platform/io/BoundedRead.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace platform::html {

HtmlViewer::HtmlViewer(QWidget* parent) : QTextBrowser(parent), load_(std::make_unique<DocumentLoad>()) {
    load_->laidOut(); // nothing to load yet
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlViewer::onAnchorClicked);
    // A place the reader moves to wins over one asked for that the layout has not reached.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        if (isLoading())
            dropAskedPlace();
    });
    connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { holdScrollToLayout(); });
    adopt(new ViewerDocument);
    scrollBarDecided_ = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

HtmlViewer::~HtmlViewer() {
    // Whoever listens is being destroyed too (the viewer's window, say): nothing the document's
    // change below does is told any more.
    blockSignals(true);
    load_->end();
    // A long document is freed off the window's thread.
    QTextDocument* shown = QTextBrowser::document();
    if (shown && shown->parent() == this) {
        setDocument(new QTextDocument(this));
        shown->setParent(nullptr);
        DisposeLater(shown);
    }
}

// ---- Loading

namespace {

// The document shown while the first part of a long one is built.
ViewerDocument* emptyLike(const QTextDocument* current) {
    auto* document = new ViewerDocument;
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(current->defaultFont());
    document->setDefaultStyleSheet(current->defaultStyleSheet());
    return document;
}

} // namespace

void HtmlViewer::setDocumentText(const QString& html) {
    endLoad();
    // The text before is let go of here, not inside Qt's assignment: the build thread may have read
    // it, and ThreadSanitizer sees that thread's reading ordered before the text is freed only by
    // the count of its copies dropped in our code.
    QString(html).swap(source_);
    imageSources_.clear();
    imageSourcesCollected_ = false;
    dropAskedPlace();
    allSelectedWhenLaidOut_ = false;
    shownAsText_ = false;
    if (html.size() > kAtOnceChars || html.count(u'<') > kAtOnceElements ||
        html.count(u"<img", Qt::CaseInsensitive) > kAtOnceImages || HasCostlyTable(html)) {
        startBuild(html);
        return;
    }
    load_ = std::make_unique<DocumentLoad>();
    const DocumentRequest request = requestFor(html);
    const std::atomic_bool never{false};
    present(BuildDocument(request, never).release(), true);
    watchLayout();
    if (isLoading())
        showBusy(true);
}

void HtmlViewer::startBuild(const QString& html) {
    showBusy(true);
    // The old document goes at once; its memory is given back with the load's, once it ended.
    adopt(emptyLike(document()), false);
    memoryToGiveBack_ = true;
    DocumentRequest request = requestFor(html);
    load_ =
        std::make_unique<DocumentLoad>(std::move(request), kFirstPartChars,
                                       [this](ViewerDocument* built, bool whole) { present(built, whole); });
}

DocumentRequest HtmlViewer::requestFor(const QString& html) const {
    DocumentRequest request{html};
    request.defaultFont = document()->defaultFont();
    request.defaultStyleSheet = document()->defaultStyleSheet();
    request.page = pageLayout();
    request.pictures = [this](const QString& name) { return pictureOf(name); };
    return request;
}

PageLayout HtmlViewer::pageLayout() const {
    // A document is first laid out at the viewport's width with the scroll bar on (see adopt).
    int width = viewport()->width();
    if (!verticalScrollBar()->isVisible())
        width -= verticalScrollBar()->sizeHint().width();
    return {qreal(std::max(width, 1)), document()->defaultTextOption()};
}

void HtmlViewer::present(ViewerDocument* document, bool whole) {
    // The whole document replaces its first part at the same place, with the same selection. The
    // first part is a prefix of the whole, laid out alike: down to the place shown, the whole
    // lays out as quickly as the part did.
    const bool replacingPart = load_->state() == DocumentLoad::State::FirstPartShown;
    const int scroll = verticalScrollBar()->value();
    int anchor = 0, position = 0, shownTo = 0;
    bool allSelected = false;
    {
        // No cursor may stay on the document that goes.
        const QTextCursor before = textCursor();
        const int oldEnd = QTextBrowser::document()->characterCount() - 1;
        allSelected =
            before.hasSelection() && before.selectionStart() == 0 && before.selectionEnd() >= oldEnd;
        anchor = before.anchor();
        position = before.position();
        shownTo = cursorForPosition(QPoint(viewport()->width() - 1, viewport()->height() - 1)).position();
    }

    // The memory of the document before is given back once a load built off the window's thread
    // has ended (see startBuild), never during its layout; a page loaded at once gives it back
    // at once.
    adopt(document, !memoryToGiveBack_);
    // The load drives the layout from now on: the viewer follows it after each step.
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
        // All of it selected: the selection is made when the layout is done, and shown and
        // copied as if made until then (any selection reaching the end lays the whole document
        // out at once).
        if (allSelected)
            allSelectedWhenLaidOut_ = true;
        if (!placeAskedFor() && toEnd_ == EndMove::None) {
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
        // A short document is laid out at once, so that it is complete when the load call returns;
        // so is one that turned out short (a page cut down to little).
        if (isVisible() && LaidOutInOneStep(*document, kAtOnceChars, kAtOnceElements))
            ensureLayoutFinished();
        watchLayout();
    }
}

void HtmlViewer::holdScrollToLayout() {
    // While the layout runs, the scroll bar's range is the text's height as far as it is laid out
    // (the control's own guess at the whole height would let a drag to the end, or a move to
    // it, lay the rest out in one step).
    if (!isLoading() || load_->building())
        return;
    QScrollBar* const bar = verticalScrollBar();
    if (layoutDone()) {
        // The whole height is known (asking for it lays nothing out any more).
        const int whole = int(std::ceil(document()->documentLayout()->documentSize().height()));
        bar->setMaximum(std::max({bar->maximum(), 0, whole - viewport()->height()}));
        return;
    }
    const int bottom = LayoutPacer::laidOutBottom(document()->documentLayout());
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
    toEnd_ = EndMove::None;
}

void HtmlViewer::adopt(ViewerDocument* document, bool giveBackMemory) {
    document->setResourceHandler([this](int type, const QUrl& name) { return loadResource(type, name); });
    document->setParent(this);
    // Long documents are laid out in short steps.
    LayoutPacer::install(document->documentLayout());
    // A document of the viewer's own goes after the change; the first one, the control frees.
    QTextDocument* old = QTextBrowser::document();
    if (old && (old == document || old->parent() != this))
        old = nullptr;
    // The scroll bar stands before the first layout, so that a document longer than the window
    // is laid out once, at the width it keeps; it goes when the document turns out to fit.
    scrollBarDecided_ = false;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setDocument(document);
    holdLayoutWidth();
    if (old) {
        old->setParent(nullptr);
        DisposeLater(old, giveBackMemory);
    }
    verticalScrollBar()->setValue(0);
}

void HtmlViewer::holdLayoutWidth() {
    const int least = int(std::ceil(LeastLayoutWidth(*document())));
    if (viewport()->width() >= least) {
        setLineWrapMode(WidgetWidth);
        return;
    }
    if (lineWrapColumnOrWidth() != least || lineWrapMode() != FixedPixelWidth) {
        setLineWrapColumnOrWidth(least);
        setLineWrapMode(FixedPixelWidth);
    }
}

void HtmlViewer::resizeEvent(QResizeEvent* event) {
    // Before the control lays the document out at the new width.
    holdLayoutWidth();
    QTextBrowser::resizeEvent(event);
}

bool HtmlViewer::layoutDone() const {
    // The layout runs from the top down: it is done when the last paragraph has its lines.
    const QTextLayout* last = document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

void HtmlViewer::watchLayout() {
    if (!isVisible()) {
        // Laid out when shown.
        if (isLoading() && !load_->building())
            finishLoad();
        return;
    }
    const bool done = layoutDone();
    if (done && !scrollBarDecided_) {
        scrollBarDecided_ = true;
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    holdScrollToLayout();
    applyPendingPlace();
    if (toEnd_ != EndMove::None && !load_->building()) {
        // Follows the end of the layout down to the document's end.
        QScrollBar* const bar = verticalScrollBar();
        if (done) {
            QTextCursor cursor = textCursor();
            cursor.movePosition(QTextCursor::End, toEnd_ == EndMove::Select ? QTextCursor::KeepAnchor
                                                                            : QTextCursor::MoveAnchor);
            toEnd_ = EndMove::None;
            setTextCursor(cursor);
        }
        bar->setValue(bar->maximum());
    }
    // Not on the first part: all of the document is the whole one.
    if (allSelectedWhenLaidOut_ && done && !load_->building()) {
        allSelectedWhenLaidOut_ = false;
        selectAll();
    }
    if (isLoading() && !load_->building() && done)
        finishLoad();
    // A place not reached yet is looked at again after the layout's next step.
}

void HtmlViewer::showBusy(bool busy) {
    // The wait cursor stands over the document while it loads; the window keeps answering.
    if (busy)
        viewport()->setCursor(Qt::WaitCursor);
    else
        viewport()->unsetCursor();
}

void HtmlViewer::finishLoad() {
    load_->laidOut();
    showBusy(false);
    giveBackMemory();
    emit loaded();
}

void HtmlViewer::endLoad() {
    load_->end();
    showBusy(false);
    giveBackMemory();
}

void HtmlViewer::giveBackMemory() {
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

void HtmlViewer::loadFromString(const QString& html) {
    setDocumentText(html);
}

void HtmlViewer::loadFromBytes(const QByteArray& bytes) {
    setDocumentText(decodeHtml(bytes));
}

bool HtmlViewer::loadFromFile(const QString& path, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("not a file: %1").arg(path));
    if (info.size() > kMaxFileBytes)
        return fail(QStringLiteral("file too large (%1 bytes): %2").arg(info.size()).arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    QByteArray bytes;
    switch (io::ReadAtMost(file, kMaxFileBytes, bytes)) {
    case io::ReadOutcome::Read:
        break;
    case io::ReadOutcome::TooLarge:
        return fail(QStringLiteral("file too large: %1").arg(path));
    case io::ReadOutcome::Failed:
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    loadFromBytes(bytes);
    return true;
}

void HtmlViewer::clearDocument() {
    setDocumentText(QString());
}

QString HtmlViewer::documentTitle() const {
    return document()->metaInformation(QTextDocument::DocumentTitle);
}

// ---- Vertical position

void HtmlViewer::ensureLayoutFinished() const {
    // Asking for the size makes the layout finish, which also updates the scroll bar range.
    document()->documentLayout()->documentSize();
}

int HtmlViewer::verticalPosition() const {
    if (pendingPosition_ >= 0)
        return pendingPosition_;
    return verticalScrollBar()->value();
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
    if (isLoading()) {
        viewport()->update();
        return;
    }
    const int position = verticalScrollBar()->value();
    if (!LaidOutInOneStep(*document(), kAtOnceChars, kAtOnceElements)) {
        // A long document (after a change of font, say) is laid out in steps, as when it loaded;
        // its place is kept until the layout gets there.
        if (position > 0 && !placeAskedFor())
            pendingPosition_ = position;
        viewport()->update();
        return;
    }
    ensureLayoutFinished();
    verticalScrollBar()->setValue(position);
    viewport()->update();
}

void HtmlViewer::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    // A short document is complete as soon as it shows; a long one follows in steps.
    if (!isLoading() && LaidOutInOneStep(*document(), kAtOnceChars, kAtOnceElements))
        ensureLayoutFinished();
    watchLayout();
}

void HtmlViewer::hideEvent(QHideEvent* event) {
    QTextBrowser::hideEvent(event);
    // A closed window stops the load; what it shows stays.
    if (isLoading() && !event->spontaneous() && !window()->isVisible())
        stopLoading();
}

void HtmlViewer::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllText();
        event->accept();
        return;
    }
    if (allSelectedWhenLaidOut_ && event->matches(QKeySequence::Copy)) {
        copySelectionToClipboard();
        event->accept();
        return;
    }
    // End and Ctrl+End go to the end of the document, Home and Ctrl+Home to its top (with Shift
    // and Ctrl, selecting up to there), wherever the reader is: in a table wider than the window
    // too, and while the document is still being laid out.
    const auto alone = [event](Qt::Key key) {
        return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    };
    const bool selectToEnd = event->matches(QKeySequence::SelectEndOfDocument);
    if (selectToEnd || event->matches(QKeySequence::MoveToEndOfDocument) || alone(Qt::Key_End)) {
        // The end is reached as the layout gets there, never laid out in one step.
        dropAskedPlace();
        toEnd_ = selectToEnd ? EndMove::Select : EndMove::Move;
        watchLayout();
        event->accept();
        return;
    }
    const bool selectToTop = event->matches(QKeySequence::SelectStartOfDocument);
    if (selectToTop || event->matches(QKeySequence::MoveToStartOfDocument) || alone(Qt::Key_Home)) {
        dropAskedPlace();
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::Start,
                            selectToTop ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
        verticalScrollBar()->setValue(0);
        event->accept();
        return;
    }
    if (isLoading()) {
        switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Space:
            dropAskedPlace();
            break;
        default:
            break;
        }
    }
    QTextBrowser::keyPressEvent(event);
}

void HtmlViewer::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // Select all and copy there are the viewer's own: the whole document, also while it loads.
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
    if (allSelectedWhenLaidOut_) {
        allSelectedWhenLaidOut_ = false;
        viewport()->update();
    }
    QTextBrowser::mousePressEvent(event);
}

void HtmlViewer::paintEvent(QPaintEvent* event) {
    if (!allSelectedWhenLaidOut_) {
        QTextBrowser::paintEvent(event);
        return;
    }
    // The whole document shown selected, as the control shows its selection, laid out no further
    // than the part painted.
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(event->rect().translated(offset));
    for (const ExtraSelection& extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    QAbstractTextDocumentLayout::Selection all;
    all.cursor = selectionOfLaidOutText(context.clip.bottom());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    all.format.setBackground(context.palette.brush(group, QPalette::Highlight));
    all.format.setForeground(context.palette.brush(group, QPalette::HighlightedText));
    context.selections.append(all);
    document()->documentLayout()->draw(&painter, context);
}

QTextCursor HtmlViewer::selectionOfLaidOutText(qreal paintedBottom) const {
    QAbstractTextDocumentLayout* const layout = document()->documentLayout();
    // Laid out down to the bottom of what is painted, as painting it does.
    layout->hitTest(QPointF(0, paintedBottom), Qt::FuzzyHit);
    const int to = LayoutPacer::laidOutTo(layout);
    QTextCursor cursor(document());
    if (to >= document()->characterCount()) {
        cursor.select(QTextCursor::Document);
        return cursor;
    }
    // A cursor that ends in a paragraph lays the document out down to it (moving a cursor
    // places it on its line): this one is made at the start of the first paragraph not laid out,
    // then its other end goes to the top.
    cursor = QTextCursor(document()->findBlock(to));
    cursor.setPosition(0, QTextCursor::KeepAnchor);
    return cursor;
}

// Carries out a kept anchor or position once the viewer is shown and the layout has reached it.
// True when nothing is left to carry out.
bool HtmlViewer::applyPendingPlace() {
    if (!isVisible() || load_->building())
        return !placeAskedFor();
    const bool done = layoutDone();
    if (!pendingAnchor_.isEmpty()) {
        pendingAnchorAt_ = findAnchor(pendingAnchor_);
        pendingAnchor_.clear();
    }
    if (pendingAnchorAt_ >= 0) {
        const int position = pendingAnchorAt_;
        const QTextBlock block = document()->findBlock(position);
        if (!done && !(block.layout() && block.layout()->lineCount() > 0))
            return false;
        QTextCursor cursor(document());
        cursor.setPosition(position);
        const int y = cursorRect(cursor).top() + verticalScrollBar()->value();
        if (!done && verticalScrollBar()->maximum() < y)
            return false;
        pendingAnchorAt_ = -1;
        verticalScrollBar()->setValue(y);
        return true;
    }
    if (pendingPosition_ >= 0) {
        if (!done && verticalScrollBar()->maximum() < pendingPosition_)
            return false;
        const int pixels = pendingPosition_;
        pendingPosition_ = -1;
        verticalScrollBar()->setValue(pixels);
    }
    return true;
}

// ---- Anchors

int HtmlViewer::anchorPosition(const QString& name) const {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat blockFormat = block.charFormat();
        if (blockFormat.isAnchor() && blockFormat.anchorNames().contains(name))
            return block.position();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isAnchor() && format.anchorNames().contains(name))
                return fragment.position();
        }
    }
    return -1;
}

void HtmlViewer::scrollToTextPosition(int position) {
    ensureLayoutFinished();
    QTextCursor cursor(document());
    cursor.setPosition(position);
    const int documentY = cursorRect(cursor).top() + verticalScrollBar()->value();
    verticalScrollBar()->setValue(documentY);
}

int HtmlViewer::findAnchor(const QString& name) const {
    const int position = anchorPosition(name);
    if (position >= 0)
        return position;
    const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
    return decoded != name ? anchorPosition(decoded) : -1;
}

bool HtmlViewer::positionToAnchor(const QString& anchor) {
    const QString name = anchor.startsWith(u'#') ? anchor.mid(1) : anchor;
    if (name.isEmpty())
        return false;
    pendingPosition_ = -1;
    pendingAnchorAt_ = -1;
    if (isLoading()) {
        // Looked up when the whole document is there.
        pendingAnchor_ = name;
        watchLayout();
        return true;
    }
    const int position = findAnchor(name);
    if (position < 0)
        return false;
    pendingAnchor_.clear();
    if (!isVisible()) {
        pendingAnchorAt_ = position;
        return true;
    }
    scrollToTextPosition(position);
    return true;
}

// ---- Search and selection

bool HtmlViewer::findText(const QString& text, bool matchCase, bool wrapAround) {
    if (text.isEmpty())
        return false;
    // A search on a document still loading waits for it: the found text is shown, which needs
    // the layout up to it.
    if (!waitForLoaded())
        return false;
    allSelectedWhenLaidOut_ = false;
    // A phrase is found across the cuts of a long paragraph as well.
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int from = textCursor().selectionEnd();
    QTextCursor found = FindInJoinedText(*document(), text, from, sensitivity);
    // A search from the top has read the whole document already.
    if (found.isNull() && wrapAround && from > 0)
        found = FindInJoinedText(*document(), text, 0, sensitivity);
    if (found.isNull())
        return false;
    setTextCursor(found);
    return true;
}

void HtmlViewer::selectAllText() {
    if (isLoading()) {
        // Made when the layout is done, so as not to lay the whole document out in one step;
        // before the whole document is built, it is the whole one that is selected.
        allSelectedWhenLaidOut_ = true;
        viewport()->update();
        emit selectionChanged();
        return;
    }
    selectAll();
}

QString HtmlViewer::selectedPlainText() const {
    if (allSelectedWhenLaidOut_)
        return JoinedPlainText(*document(), 0, document()->characterCount() - 1);
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    return JoinedPlainText(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

bool HtmlViewer::waitForWholeDocument() {
    // The window answers meanwhile, under the wait cursor the load shows; the load may end in
    // the meantime (another page asked for, the window closed), or the viewer go.
    const QPointer<HtmlViewer> self(this);
    const DocumentLoad* const load = load_.get();
    while (self && load_.get() == load && load->building())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (!self || load_.get() != load)
        return false;
    // Not when it was stopped before the whole document came.
    return load->state() == DocumentLoad::State::LayingOut || load->state() == DocumentLoad::State::Done;
}

void HtmlViewer::copySelectionToClipboard() {
    // All of a document still being built is copied once it is built whole, never its first part.
    if (allSelectedWhenLaidOut_ && load_->building()) {
        const QPointer<HtmlViewer> self(this);
        const bool whole = waitForWholeDocument();
        if (!self || !whole || !allSelectedWhenLaidOut_)
            return;
    }
    const QString text = selectedPlainText();
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
}

QMimeData* HtmlViewer::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(selectedPlainText());
    return data;
}

// ---- Appearance

void HtmlViewer::setDefaultFont(const QString& family, int pointSize) {
    const QFont before = document()->defaultFont();
    QFont font = before;
    if (!family.isEmpty())
        font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    if (font == before)
        return;
    if (source_.isEmpty()) {
        document()->setDefaultFont(font);
        return;
    }
    // A page's bounds and its measure under the layout's wall were taken with the font it was built
    // with: laid out with a larger one, the same document would be taller. It goes before the font
    // changes and is built anew with the new font, at the same vertical position.
    const QString html = source_;
    const int place = verticalPosition();
    clearDocument();
    document()->setDefaultFont(font);
    setDocumentText(html);
    if (place > 0)
        setVerticalPosition(place);
}

void HtmlViewer::setFixedFont(const QString& family) {
    QString quoted = family;
    quoted.remove(QLatin1Char('\'')).remove(QLatin1Char('\\'));
    document()->setDefaultStyleSheet(
        family.isEmpty() ? QString()
                         : QStringLiteral("pre, tt, code, kbd, samp { font-family: '%1'; }").arg(quoted));
}

void HtmlViewer::setBackgroundColor(const QColor& color) {
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, color);
    viewport()->setPalette(pal);
    pal = palette();
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
}

// ---- Links

QString HtmlViewer::hrefAt(const QPoint& viewportPos) const {
    return anchorAt(viewportPos);
}

void HtmlViewer::mouseReleaseEvent(QMouseEvent* event) {
    // The base class activates a link during the release; remember what was under the mouse so
    // that the link arrives as written, not as a URL rebuilt from it.
    clickHref_ = anchorAt(event->position().toPoint());
    clickControl_ = event->modifiers().testFlag(Qt::ControlModifier);
    inMouseRelease_ = true;
    QTextBrowser::mouseReleaseEvent(event);
    inMouseRelease_ = false;
    clickHref_.clear();
}

QString HtmlViewer::hrefUnderTextCursor() const {
    // A link activated from the keyboard is the selection.
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    QTextCursor probe(document());
    probe.setPosition(cursor.selectionStart() + 1);
    return probe.charFormat().anchorHref();
}

void HtmlViewer::onAnchorClicked(const QUrl& url) {
    QString href;
    bool control = false;
    if (inMouseRelease_ && !clickHref_.isEmpty()) {
        href = clickHref_;
        control = clickControl_;
    } else {
        href = hrefUnderTextCursor();
        control = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    }
    if (href.isEmpty())
        href = url.toString();
    emit hotSpotClicked(href, control);
}

void HtmlViewer::doSetSource(const QUrl&, QTextDocument::ResourceType) {
    // The viewer never navigates by itself; the owner loads documents explicitly.
}

// ---- Images

void HtmlViewer::setImageRequestHandler(ImageRequestHandler handler) {
    imageRequest_ = std::move(handler);
}

void HtmlViewer::collectImageSources() {
    imageSourcesCollected_ = true;
    const QUrl base = document()->baseUrl();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            imageSources_.insert(base.resolved(QUrl(name)), name);
            imageSources_.insert(QUrl(name), name);
        }
    }
}

QString HtmlViewer::rawImageSource(const QUrl& url) {
    if (!imageSourcesCollected_)
        collectImageSources();
    const auto it = imageSources_.constFind(url);
    return it != imageSources_.constEnd() ? *it : url.toString();
}

QByteArray HtmlViewer::pictureOf(const QString& rawSrc) const {
    return imageRequest_ ? imageRequest_(rawSrc) : QByteArray();
}

QVariant HtmlViewer::loadResource(int type, const QUrl& name) {
    // Only the owner serves resources. The answer is never empty: on an empty answer the
    // document would go and read the name from disk itself.
    if (type != QTextDocument::ImageResource)
        return QString();
    const QByteArray picture = imageRequest_ ? imageRequest_(rawImageSource(name)) : QByteArray();
    if (!DecodedLater(PictureSize(picture)))
        return ShownPicture(picture);
    DecodeForDocument(document(), name, picture, [shown = QPointer<QWidget>(viewport())] {
        if (shown)
            shown->update();
    });
    // Not decoded yet: a transparent dot, so nothing is drawn.
    return ShownPicture({});
}

} // namespace platform::html
