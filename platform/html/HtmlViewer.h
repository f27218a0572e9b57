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

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QEventLoop;

namespace platform::html {

class DocumentLoad;
class ViewerDocument;
struct DocumentRequest;
struct PageLayout;

class HtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    // Returns the bytes of the image named by the src attribute exactly as written in the
    // document (any format QImage reads); empty bytes when there is no such image, and then
    // nothing is drawn. Each image is asked for once per loaded document.
    using ImageRequestHandler = std::function<QByteArray(const QString& rawSrc)>;

    // Largest document file loadFromFile accepts.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // A text of up to this many characters, and of up to kAtOnceElements tags, is built and laid
    // out within the load call. A page of many tiny table cells takes the layout some 10 µs a
    // cell, and its build as long: a short text of more tags loads as a long one does.
    static constexpr qsizetype kAtOnceChars = 64 * 1024;
    static constexpr qsizetype kAtOnceElements = 2000;
    // Nor of more images: the build of a paragraph of images goes over the paragraph again for
    // each (1,000 of them take it 60-90 ms). Nor with a table cut by its cost (HasCostlyTable):
    // the build lays its parts out.
    static constexpr qsizetype kAtOnceImages = 200;
    // Of a longer text, this many characters (to the end of a tag) are shown first.
    static constexpr qsizetype kFirstPartChars = 32 * 1024;

    explicit HtmlViewer(QWidget* parent = nullptr);
    ~HtmlViewer() override;

    // ---- Loading. Each load replaces the document, goes to its top and clears the selection.
    // documentSource() is the new text as soon as the call returns; shownAsText() tells of the
    // new document from its first screen on.
    //
    // A text of up to kAtOnceChars characters, kAtOnceElements tags and kAtOnceImages images is
    // built within the call, and laid out in it unless its document holds more than
    // kAtOnceElements paragraphs (a table cell holds one at least) or costs its layout more than a
    // step may take (see LayoutCost.h; then it is laid out in steps, as a long one is):
    // isLoading() is false when it returns, and firstScreenShown() and loaded() have been emitted
    // in it.
    //
    // A longer text loads while the window keeps answering: the call returns at once with an
    // empty page shown and isLoading() true. The document is built off the window's thread (see
    // DocumentThreads.h), after a document of its first kFirstPartChars characters: that part is
    // shown as soon as it is built (firstScreenShown()), and then the whole document replaces it
    // at the same place, with the same selection. The whole
    // document is laid out in short steps on the window's thread (see LayoutPacer.h);
    // when the layout reaches its end, loaded() is emitted and isLoading() becomes false. A
    // hidden viewer emits loaded() when the document is built, and lays it out when shown. The
    // wait cursor stands over the document while a load is in progress.
    //
    // A new load, clearDocument(), stopLoading(), hiding the viewer's window and destroying the
    // viewer end the load in progress at once: nothing of it reaches the viewer any more, and the
    // thread building it drops it after the step it is in.
    //
    // While loading: findText waits for the whole document; selectAllText selects the whole
    // document, even before it is built, and copying all of it waits for it to be built (the
    // window answering meanwhile); positionToAnchor and setVerticalPosition are kept and
    // carried out when the whole document is laid out far enough; printing waits for the load.
    // The scroll bar is decided before the first layout: it is on while the layout runs and
    // goes away at its end when the document fits, so that a long document is laid out once.
    void loadFromString(const QString& html);
    // Bytes are decoded by decodeHtml (byte-order mark, then a UTF-8 charset meta, else Windows-1251).
    void loadFromBytes(const QByteArray& bytes);
    // False, with the reason in *error, when the file is missing, unreadable or too large;
    // the shown document is then left as it was.
    bool loadFromFile(const QString& path, QString* error = nullptr);
    void clearDocument();
    // Whether a load is still building or laying out the document.
    bool isLoading() const;
    // Runs the event loop until the load in progress ends (at once when none is); false when
    // timeoutMs (unless negative) passed first or the viewer was destroyed meanwhile.
    bool waitForLoaded(int timeoutMs = -1);
    // Ends the load in progress; what is shown stays.
    void stopLoading();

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
    // Finishes the layout of the document and repaints, keeping the vertical position. A document
    // longer than kAtOnceChars characters or kAtOnceElements paragraphs is laid out in steps
    // instead, and the position kept until the layout reaches it.
    void reformat();

    // ---- Anchors. Scrolls so that the anchor (with or without a leading "#") is at the top.
    // The name is looked up as given, then percent-decoded. False when the document has no such
    // anchor (the position does not change).
    bool positionToAnchor(const QString& anchor);

    // ---- Search and selection.
    // Searches from the cursor (the end of the selection) towards the end of the document and
    // selects the text found, also where it runs across the cut of a long paragraph. With
    // wrapAround, a search that reaches the end goes on from the top.
    bool findText(const QString& text, bool matchCase = false, bool wrapAround = false);
    void selectAllText();
    // The selected text as plain text (paragraphs separated by "\n").
    QString selectedPlainText() const;
    // Puts the selection on the clipboard as plain text; nothing happens without a selection.
    // All of a document still being built is put there once it is built whole; nothing is when
    // the load ends first.
    void copySelectionToClipboard();

    // ---- Appearance.
    // The font of the text (an empty family or a size of 0 keeps the one before). A page shown is
    // loaded anew with it, at the same vertical position.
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
    // Prints the document shown to the given printer.
    void printTo(QPrinter* printer) const;
    // Writes the document as a PDF file, once loaded; false, with the reason in *error, when no
    // file was written.
    bool printToPdf(const QString& path, QString* error = nullptr);

signals:
    // The first screen of the document being loaded can be painted (emitted once per load).
    void firstScreenShown();
    // The load ended: the whole document is in the viewer and laid out.
    void loaded();

    // A link was activated. rawHref is the href as written in the document ("RQ020214.htm#прил1",
    // "#anchor"); controlHeld tells whether the Control key was down at the click.
    void hotSpotClicked(const QString& rawHref, bool controlHeld);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    // The bytes of the picture of an image as the page names it; none without an owner's answer.
    QByteArray pictureOf(const QString& rawSrc) const;
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    QMimeData* createMimeDataFromSelection() const override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDocumentText(const QString& html);
    void startBuild(const QString& html);
    // How the documents of the viewer are laid out when shown: their width and text options.
    PageLayout pageLayout() const;
    // A build of html with the viewer's font, style sheet, page layout and pictures.
    DocumentRequest requestFor(const QString& html) const;
    void present(ViewerDocument* document, bool whole);
    void adopt(ViewerDocument* document, bool giveBackMemory = true);
    // Lays the document out no narrower than its least layout width (see LayoutWall.h), with a
    // horizontal scroll bar where the viewport is narrower.
    void holdLayoutWidth();
    // Follows the layout down after each of its steps: the scroll bar, the place asked for, the
    // end of the document asked for, the selection of all of it, and the end of the load.
    void watchLayout();
    bool layoutDone() const;
    void finishLoad();
    void endLoad();
    void giveBackMemory();
    void showBusy(bool busy);
    bool applyPendingPlace();
    bool placeAskedFor() const;
    void holdScrollToLayout();
    void dropAskedPlace();
    void onAnchorClicked(const QUrl& url);
    QString hrefUnderTextCursor() const;
    QString rawImageSource(const QUrl& url);
    void collectImageSources();
    int anchorPosition(const QString& name) const; // text position, -1 when missing
    int findAnchor(const QString& name) const;     // as given, else percent-decoded
    void scrollToTextPosition(int position);
    // From the top to the end of the text laid out once the viewport down to paintedBottom (in
    // document pixels) is: all of the document selected, as far as it can be painted.
    QTextCursor selectionOfLaidOutText(qreal paintedBottom) const;
    void ensureLayoutFinished() const;
    // Runs the event loop until the load in progress has its whole document shown; false when
    // the load or the viewer ended first.
    bool waitForWholeDocument();

    QString source_;
    bool shownAsText_ = false;
    ImageRequestHandler imageRequest_;
    QHash<QUrl, QString> imageSources_; // resolved url -> src as written
    bool imageSourcesCollected_ = false;
    QString clickHref_; // href under the mouse during a release
    bool clickControl_ = false;
    bool inMouseRelease_ = false;
    // Kept until the viewer is shown, when the layout has its real width, and while loading
    // until the layout reaches them.
    QString pendingAnchor_; // not looked up yet
    int pendingAnchorAt_ = -1;
    int pendingPosition_ = -1;
    // The end of the document, asked for from the keyboard: followed as the layout goes down,
    // then the cursor is put there (extending the selection for Select).
    enum class EndMove { None, Move, Select };
    EndMove toEnd_ = EndMove::None;
    // All of the document selected while it is laid out: selected when the layout is done.
    bool allSelectedWhenLaidOut_ = false;
    // The memory of a document freed during the layout is given back when the load ends.
    bool memoryToGiveBack_ = false;

    // The last load, in progress or not (see DocumentLoad.h).
    std::unique_ptr<DocumentLoad> load_;
    bool scrollBarDecided_ = true;
    QEventLoop* waitLoop_ = nullptr;
};

} // namespace platform::html
