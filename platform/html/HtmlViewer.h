#pragma once
// The program's HTML viewer control. It shows one HTML document at a time and never navigates
// on its own: a click on a link only reports the link (hotSpotClicked) and the owner decides
// what to load. Images are asked of the owner (setImageRequestHandler); nothing is read from
// disk or the network by the control itself.
//
// The raw source of the document is kept exactly as loaded, comments included, because the
// text the control renders drops what the owner may still need from the source.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

class QPrinter;

namespace platform::html {

class HtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    // Returns the bytes of the image named by the src attribute exactly as written in the
    // document (any format QImage reads); empty bytes when there is no such image, and then
    // nothing is drawn. Each image is asked for once per loaded document.
    using ImageRequestHandler = std::function<QByteArray(const QString& rawSrc)>;

    // Largest document file loadFromFile accepts.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    explicit HtmlViewer(QWidget* parent = nullptr);

    // ---- Loading. Each load replaces the document, goes to its top and clears the selection.
    void loadFromString(const QString& html);
    // Bytes are decoded by decodeHtml (byte-order mark, then a UTF-8 charset meta, else Windows-1251).
    void loadFromBytes(const QByteArray& bytes);
    // False, with the reason in *error, when the file is missing, unreadable or too large;
    // the shown document is then left as it was.
    bool loadFromFile(const QString& path, QString* error = nullptr);
    void clearDocument();

    // The document's HTML text as loaded (after decoding), comments and all.
    const QString& documentSource() const { return source_; }
    // The text of the document's <title>; empty when it has none.
    QString documentTitle() const;
    // Whether the document's markup nested too deep to lay out, so that it shows as its text
    // without the markup, below a line that says so (see MarkupGuard.h).
    bool shownAsText() const { return shownAsText_; }

    // ---- Vertical position: pixels from the top of the laid-out document. A value stored with
    // verticalPosition() is meant to be given back to setVerticalPosition() for the same document
    // in a viewer of the same width and font. Before the viewer is first shown, the position is
    // kept and applied when it appears.
    int verticalPosition() const;
    void setVerticalPosition(int pixels);
    // Finishes the layout of the document and repaints, keeping the vertical position.
    void reformat();

    // ---- Anchors. Scrolls so that the anchor (with or without a leading "#") is at the top.
    // The name is looked up as given, then percent-decoded. False when the document has no such
    // anchor (the position does not change).
    bool positionToAnchor(const QString& anchor);

    // ---- Search and selection.
    // Searches from the cursor (the end of the selection) towards the end of the document and
    // selects the text found. With wrapAround, a search that reaches the end goes on from the top.
    bool findText(const QString& text, bool matchCase = false, bool wrapAround = false);
    void selectAllText();
    // The selected text as plain text (paragraphs separated by "\n").
    QString selectedPlainText() const;
    // Puts the selection on the clipboard as plain text; nothing happens without a selection.
    void copySelectionToClipboard();

    // ---- Appearance.
    void setDefaultFont(const QString& family, int pointSize);
    // The font family of preformatted and code text (<pre>, <tt>, <code>, <kbd>, <samp>) in
    // every document loaded from now on; a document's own style still overrides it.
    void setFixedFont(const QString& family);
    void setBackgroundColor(const QColor& color);

    // ---- Images.
    void setImageRequestHandler(ImageRequestHandler handler);

    // The href of the link at a point of the viewport, exactly as written in the document
    // (character references resolved); empty when there is no link.
    QString hrefAt(const QPoint& viewportPos) const;

    // ---- Printing.
    // Opens the print preview dialog; true when the user printed from it.
    bool printWithPreview(QWidget* dialogParent = nullptr);
    // Prints the document to the given printer.
    void printTo(QPrinter* printer) const;
    // Writes the document as a PDF file; false, with the reason in *error, when no file was written.
    bool printToPdf(const QString& path, QString* error = nullptr) const;

signals:
    // A link was activated. rawHref is the href as written in the document ("RQ020214.htm#прил1",
    // "#anchor"); controlHeld tells whether the Control key was down at the click.
    void hotSpotClicked(const QString& rawHref, bool controlHeld);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    QMimeData* createMimeDataFromSelection() const override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setDocumentText(const QString& html);
    void onAnchorClicked(const QUrl& url);
    QString hrefUnderTextCursor() const;
    QString rawImageSource(const QUrl& url);
    void collectImageSources();
    int anchorPosition(const QString& name) const; // text position, -1 when missing
    void scrollToTextPosition(int position);
    void ensureLayoutFinished() const;

    QString source_;
    bool shownAsText_ = false;
    ImageRequestHandler imageRequest_;
    QHash<QUrl, QString> imageSources_; // resolved url -> src as written
    bool imageSourcesCollected_ = false;
    QString clickHref_; // href under the mouse during a release
    bool clickControl_ = false;
    bool inMouseRelease_ = false;
    // Kept until the viewer is shown, when the layout has its real width.
    QString pendingAnchor_;
    int pendingPosition_ = -1;
};

} // namespace platform::html
