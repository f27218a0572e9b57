#include "platform/html/HtmlViewer.h"

#include "platform/html/HtmlDecoding.h"
#include "platform/html/LongTables.h"
#include "platform/html/LongWords.h"
#include "platform/html/MarkupGuard.h"
#include "platform/html/ParagraphBreaks.h"
#include "platform/io/BoundedRead.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

namespace platform::html {

HtmlViewer::HtmlViewer(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlViewer::onAnchorClicked);
}

// ---- Loading

void HtmlViewer::setDocumentText(const QString& html) {
    source_ = html;
    imageSources_.clear();
    imageSourcesCollected_ = false;
    pendingAnchor_.clear();
    pendingPosition_ = -1;
    // Markup nested beyond what any real document needs would hang the layout or overflow the
    // stack: such a document shows as its text, under a line that says why. Words too long for
    // the layout get places to break, either way, and long tables are cut into parts that the
    // layout takes one at a time.
    const MarkupLimit limit = ExceededMarkupLimit(html);
    shownAsText_ = limit != MarkupLimit::None;
    if (shownAsText_)
        setPlainText(MarkupTooDeepNotice(limit) + QStringLiteral("\n\n") +
                     BreakLongWords(MarkupFreeText(html)));
    else
        setHtml(BreakLongWordsInHtml(SplitLongTables(BreakLinesAfterParagraphs(html))));
    verticalScrollBar()->setValue(0);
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
    pixels = std::max(0, pixels);
    pendingAnchor_.clear();
    if (!isVisible()) {
        pendingPosition_ = pixels;
        return;
    }
    pendingPosition_ = -1;
    ensureLayoutFinished();
    verticalScrollBar()->setValue(pixels);
}

void HtmlViewer::reformat() {
    const int position = verticalScrollBar()->value();
    ensureLayoutFinished();
    verticalScrollBar()->setValue(position);
    viewport()->update();
}

void HtmlViewer::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    if (!pendingAnchor_.isEmpty()) {
        const int position = anchorPosition(pendingAnchor_);
        pendingAnchor_.clear();
        if (position >= 0)
            scrollToTextPosition(position);
    } else if (pendingPosition_ >= 0) {
        const int pixels = pendingPosition_;
        pendingPosition_ = -1;
        ensureLayoutFinished();
        verticalScrollBar()->setValue(pixels);
    }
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

bool HtmlViewer::positionToAnchor(const QString& anchor) {
    QString name = anchor.startsWith(u'#') ? anchor.mid(1) : anchor;
    if (name.isEmpty())
        return false;
    int position = anchorPosition(name);
    if (position < 0) {
        const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
        if (decoded != name) {
            name = decoded;
            position = anchorPosition(name);
        }
    }
    if (position < 0)
        return false;
    pendingPosition_ = -1;
    if (!isVisible()) {
        pendingAnchor_ = name;
        return true;
    }
    pendingAnchor_.clear();
    scrollToTextPosition(position);
    return true;
}

// ---- Search and selection

bool HtmlViewer::findText(const QString& text, bool matchCase, bool wrapAround) {
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    if (find(text, flags))
        return true;
    if (!wrapAround)
        return false;
    const QTextCursor saved = textCursor();
    QTextCursor top(document());
    setTextCursor(top);
    if (find(text, flags))
        return true;
    setTextCursor(saved);
    return false;
}

void HtmlViewer::selectAllText() {
    selectAll();
}

QString HtmlViewer::selectedPlainText() const {
    return textCursor().selection().toPlainText();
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
