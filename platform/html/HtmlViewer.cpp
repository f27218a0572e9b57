#include "platform/html/HtmlViewer.h"

#include "platform/html/HtmlDecoding.h"
#include "platform/html/JoinedSearch.h"
#include "platform/html/LayoutPacer.h"
#include "platform/html/ViewerDocument.h"
#include "platform/io/BoundedRead.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>

namespace platform::html {

HtmlViewer::HtmlViewer(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlViewer::onAnchorClicked);
    layoutWatch_ = new QTimer(this);
    layoutWatch_->setInterval(15);
    connect(layoutWatch_, &QTimer::timeout, this, &HtmlViewer::watchLayout);
    adopt(new ViewerDocument);
    scrollBarDecided_ = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

HtmlViewer::~HtmlViewer() {
    if (cancel_)
        *cancel_ = true;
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

std::atomic_int runningBuilds{0};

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
    source_ = html;
    imageSources_.clear();
    imageSourcesCollected_ = false;
    pendingAnchor_.clear();
    pendingAnchorAt_ = -1;
    pendingPosition_ = -1;
    shownAsText_ = false;
    ++loadId_;
    loading_ = true;
    firstScreenSent_ = false;
    wholeShown_ = false;
    if (html.size() > kAtOnceChars) {
        startBuild(html);
        return;
    }
    DocumentRequest request = PrepareRequest(html);
    request.defaultFont = document()->defaultFont();
    request.defaultStyleSheet = document()->defaultStyleSheet();
    const std::atomic_bool never{false};
    present(BuildDocument(request, never).release(), true);
    // A short document is laid out at once, so that it is complete when the call returns.
    if (isVisible())
        ensureLayoutFinished();
    watchLayout();
}

void HtmlViewer::startBuild(const QString& html) {
    showBusy(true);
    auto cancel = std::make_shared<std::atomic_bool>(false);
    cancel_ = cancel;
    // The old document goes at once.
    adopt(emptyLike(document()));

    DocumentRequest settings;
    settings.defaultFont = document()->defaultFont();
    settings.defaultStyleSheet = document()->defaultStyleSheet();
    const quint64 id = loadId_;
    const QPointer<HtmlViewer> self(this);
    QThread* const windowThread = thread();
    // Hands a built document to the window's thread; dropped there when the load has ended.
    auto deliver = [self, id, windowThread, cancel](std::unique_ptr<ViewerDocument> built, bool whole) {
        if (!built || *cancel)
            return;
        built->moveToThread(windowThread);
        // Freed on the window's thread when the load has ended before it arrives.
        auto held = std::make_shared<std::unique_ptr<ViewerDocument>>(std::move(built));
        QMetaObject::invokeMethod(
            qApp,
            [self, id, held, whole] {
                if (self && self->loading_ && self->loadId_ == id)
                    self->present(held->release(), whole);
                else
                    DisposeLater(held->release());
            },
            Qt::QueuedConnection);
    };
    // The first part is read as a page of its own, so that it shows before the whole text is
    // read; the whole is built beside it, and takes its place when ready (a first part that comes
    // after it is dropped).
    const auto build = [settings, cancel, deliver](const QString& text, bool whole) {
        ++runningBuilds;
        RunOffWindowThread([text, whole, settings, cancel, deliver] {
            struct Running {
                ~Running() { --runningBuilds; }
            } running;
            if (*cancel)
                return;
            DocumentRequest request = PrepareRequest(text);
            request.defaultFont = settings.defaultFont;
            request.defaultStyleSheet = settings.defaultStyleSheet;
            deliver(BuildDocument(request, *cancel), whole);
        });
    };
    build(html.left(HeadEnd(html, kFirstPartChars)), false);
    build(html, true);
}

void HtmlViewer::present(ViewerDocument* document, bool whole) {
    if (wholeShown_) {
        // A first part built after the whole.
        DisposeLater(document);
        return;
    }
    wholeShown_ = whole;
    // The whole document replaces its first part at the same place, with the same selection.
    const bool replacingPart = firstScreenSent_;
    const int scroll = verticalScrollBar()->value();
    int anchor = 0, position = 0;
    bool allSelected = false;
    {
        // No cursor may stay on the document that goes.
        const QTextCursor before = textCursor();
        const int oldEnd = QTextBrowser::document()->characterCount() - 1;
        allSelected =
            before.hasSelection() && before.selectionStart() == 0 && before.selectionEnd() >= oldEnd;
        anchor = before.anchor();
        position = before.position();
    }

    adopt(document);
    shownAsText_ = document->plain;

    if (replacingPart) {
        QTextCursor after(document);
        if (allSelected) {
            after.select(QTextCursor::Document);
        } else {
            const int end = document->characterCount() - 1;
            after.setPosition(std::min(anchor, end));
            after.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
        }
        setTextCursor(after);
        if (scroll > 0 && pendingPosition_ < 0 && pendingAnchorAt_ < 0 && pendingAnchor_.isEmpty())
            pendingPosition_ = scroll;
    }
    if (!firstScreenSent_) {
        firstScreenSent_ = true;
        emit firstScreenShown();
    }
    if (whole) {
        cancel_.reset();
        // A document that turned out short (a page cut down to little) is complete at once.
        if (isVisible() && document->characterCount() <= kAtOnceChars)
            ensureLayoutFinished();
        watchLayout();
        if (loading_ && !layoutWatch_->isActive())
            layoutWatch_->start();
    }
}

void HtmlViewer::adopt(ViewerDocument* document) {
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
    if (old) {
        old->setParent(nullptr);
        DisposeLater(old);
    }
    verticalScrollBar()->setValue(0);
}

bool HtmlViewer::layoutDone() const {
    // The layout runs from the top down: it is done when the last paragraph has its lines.
    const QTextLayout* last = document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

void HtmlViewer::watchLayout() {
    if (!isVisible()) {
        // Laid out when shown.
        layoutWatch_->stop();
        if (loading_ && !cancel_)
            finishLoad();
        return;
    }
    const bool done = layoutDone();
    if (done && !scrollBarDecided_) {
        scrollBarDecided_ = true;
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    const bool placed = applyPendingPlace();
    if (loading_ && !cancel_ && done)
        finishLoad();
    if (!loading_ && placed && scrollBarDecided_)
        layoutWatch_->stop();
}

void HtmlViewer::showBusy(bool busy) {
    // The wait cursor stands over the document while it loads; the window keeps answering.
    if (busy)
        viewport()->setCursor(Qt::WaitCursor);
    else
        viewport()->unsetCursor();
}

void HtmlViewer::finishLoad() {
    loading_ = false;
    showBusy(false);
    emit loaded();
}

void HtmlViewer::endLoad() {
    if (cancel_)
        *cancel_ = true;
    cancel_.reset();
    showBusy(false);
    loading_ = false;
}

void HtmlViewer::stopLoading() {
    endLoad();
    if (waitLoop_)
        waitLoop_->quit();
}

int HtmlViewer::buildsRunning() {
    return runningBuilds;
}

bool HtmlViewer::waitForLoaded(int timeoutMs) {
    if (!loading_)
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
    return !loading_;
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
    if (isVisible() && !loading_)
        ensureLayoutFinished();
    watchLayout();
}

void HtmlViewer::reformat() {
    if (loading_) {
        viewport()->update();
        return;
    }
    const int position = verticalScrollBar()->value();
    if (document()->characterCount() > kAtOnceChars) {
        // A long document (after a change of font, say) is laid out in steps, as when it loaded;
        // its place is kept until the layout gets there.
        if (position > 0 && pendingPosition_ < 0 && pendingAnchorAt_ < 0 && pendingAnchor_.isEmpty())
            pendingPosition_ = position;
        if (!layoutWatch_->isActive())
            layoutWatch_->start();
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
    if (!loading_ && document()->characterCount() <= kAtOnceChars)
        ensureLayoutFinished();
    watchLayout();
    if (!layoutWatch_->isActive() && (loading_ || !scrollBarDecided_ || pendingPosition_ >= 0 ||
                                      pendingAnchorAt_ >= 0 || !pendingAnchor_.isEmpty()))
        layoutWatch_->start();
}

void HtmlViewer::hideEvent(QHideEvent* event) {
    QTextBrowser::hideEvent(event);
    // A closed window stops the load; what it shows stays.
    if (loading_ && !event->spontaneous() && !window()->isVisible())
        stopLoading();
}

// Carries out a kept anchor or position once the viewer is shown and the layout has reached it.
// True when nothing is left to carry out.
bool HtmlViewer::applyPendingPlace() {
    if (!isVisible() || (loading_ && cancel_))
        return pendingAnchor_.isEmpty() && pendingAnchorAt_ < 0 && pendingPosition_ < 0;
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
    if (loading_) {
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
    // A phrase is found across the cuts of a long paragraph as well.
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QTextCursor found = FindInJoinedText(*document(), text, textCursor().selectionEnd(), sensitivity);
    if (found.isNull() && wrapAround)
        found = FindInJoinedText(*document(), text, 0, sensitivity);
    if (found.isNull())
        return false;
    setTextCursor(found);
    return true;
}

void HtmlViewer::selectAllText() {
    selectAll();
}

QString HtmlViewer::selectedPlainText() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    return JoinedPlainText(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

void HtmlViewer::copySelectionToClipboard() {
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
    QFont font = document()->defaultFont();
    if (!family.isEmpty())
        font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    document()->setDefaultFont(font);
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

QVariant HtmlViewer::loadResource(int type, const QUrl& name) {
    // Only the owner serves resources. The answer is never empty: on an empty answer the
    // document would go and read the name from disk itself.
    if (type != QTextDocument::ImageResource)
        return QString();
    QImage image;
    if (imageRequest_)
        image = QImage::fromData(imageRequest_(rawImageSource(name)));
    if (image.isNull()) {
        // No such image: a transparent dot, so nothing is drawn.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image;
}

} // namespace platform::html
