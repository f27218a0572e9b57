#pragma once
// The program's HTML viewer. It never navigates on its own: a link only reports itself
// (hotSpotClicked), and images are asked of the owner; nothing is read from disk or the network.

#include "platform/html/HtmlDecoding.h"
#include "platform/html/LayoutPrices.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPageRanges>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QEventLoop;
class QTimer;

namespace platform::html {

class DocumentLoad;
class ViewerDocument;
struct DocumentRequest;
class WallMemory;

class HtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    // The bytes of the image src names as written (any format QImage reads); empty: nothing is
    // drawn. Each image is asked for once per document.
    using ImageRequestHandler = std::function<QByteArray(const QString& rawSrc)>;

    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    explicit HtmlViewer(QWidget* parent = nullptr);
    ~HtmlViewer() override;

    // ---- Loading. Each load replaces the document, goes to its top and clears the selection.
    // A short text (see kAtOnceChars) is built within the call and laid out in it unless its layout
    // costs more than a step (LayoutCost.h): firstScreenShown() and loaded() come before it returns.
    // A longer one returns at once with isLoading() true: it is built off the window's thread
    // (DocumentThreads.h), its first kFirstPartChars characters shown first, then the whole in their
    // place with the same selection, laid out in steps (LayoutPacer.h) until loaded(). A hidden
    // viewer emits loaded() once built and lays out when shown. A new load, clearDocument(),
    // stopLoading(), hiding the window or destroying the viewer end the load at once.
    // While loading, findText, copying all and printing wait for the whole document; anchors and
    // positions asked for are kept until the layout reaches them. The scroll bar stays on until the
    // layout ends, so that a long document is laid out once.
    void loadFromString(const QString& html);
    void loadFromBytes(const QByteArray& bytes) { loadFromString(decodeHtml(bytes)); }
    // False, with the reason in *error, when the file is missing, unreadable or too large.
    bool loadFromFile(const QString& path, QString* error = nullptr);
    void clearDocument() { loadFromString(QString()); }
    bool isLoading() const;
    // Runs the event loop until the load ends; false on timeout or when the viewer was destroyed.
    bool waitForLoaded(int timeoutMs = -1);
    void stopLoading();

    const QString& documentSource() const { return source_; } // as loaded, comments and all
    QString documentTitle() const { return document()->metaInformation(QTextDocument::DocumentTitle); }
    // Whether the markup nested too deep, so the text shows without it (MarkupGuard.h).
    bool shownAsText() const { return shownAsText_; }

    // ---- Pixels from the top of the laid-out document; kept until the viewer shows.
    int verticalPosition() const;
    void setVerticalPosition(int pixels);
    // Finishes the layout (a long document: in steps) and repaints, keeping the position.
    void reformat();

    // ---- Scrolls the anchor ("#" optional; as given, else percent-decoded) to the top; false
    // when there is none.
    bool positionToAnchor(const QString& anchor);

    // ---- Searches from the end of the selection down and selects what is found, also across
    // the cut of a long paragraph.
    bool findText(const QString& text, bool matchCase = false, bool wrapAround = false);
    void selectAllText();
    QString selectedPlainText() const;
    // All of a document still being built is copied once built whole; nothing when the load ends.
    void copySelectionToClipboard();

    // ---- What changes a page's layout after its load goes through the load's build, and so through
    // the guard of the layout's wall (LayoutWall.h): a page shown is built anew at the same place in
    // pixels (the zoom: its first character shown kept at the top). The widget's own font (QWidget::setFont,
    // the application's) never reaches the page. An empty family or a size of 0 keeps the one before.
    void setDefaultFont(const QString& family, int pointSize);
    void setFixedFont(const QString& family); // of <pre>, <tt>, <code>, <kbd>, <samp>
    QFont defaultFont() const { return pageFont_; }
    // Zoom (also Ctrl+wheel, Ctrl+plus, Ctrl+minus, Ctrl+0 for the size set last): the default font's
    // size in steps of a point, its family kept, from kLeastZoomPoints to kMostZoomPoints. Steps in a
    // burst (a turn of the wheel) build the page once, when they have rested kZoomRestMs (or at
    // waitForLoaded).
    static constexpr int kLeastZoomPoints = 4;
    static constexpr int kMostZoomPoints = 72;
    static constexpr int kZoomRestMs = 40;
    void zoomIn(int steps = 1) { zoomBy(steps); }
    void zoomOut(int steps = 1) { zoomBy(-steps); }
    void setBackgroundColor(const QColor& color);

    void setImageRequestHandler(ImageRequestHandler handler) { imageRequest_ = std::move(handler); }

    // ---- Printing, once loaded: the page built anew for the sheets' width, laid out and painted
    // off the window's thread (PrintJob.h), a sheet at a time; the window answers meanwhile.
    // The preview (PrintPreview.h) shows the sheets as they come; true when the user printed.
    bool printWithPreview(QWidget* dialogParent = nullptr);
    // False, with the reason in *error, when no file was written (stopped, or failed); the file
    // there before is then left as it was. A visible viewer shows the progress after half a second,
    // with a button that stops the print. sheets: those printed, numbered from 1; all when empty.
    bool printToPdf(const QString& path, QString* error = nullptr, const QPageRanges& sheets = {});
    // Stops the print or the preview's job under way: printToPdf returns at once.
    void stopPrinting();

    QVariant loadResource(int type, const QUrl& name) override; // of the documents it shows

signals:
    void firstScreenShown(); // once per load
    void loaded();           // the whole document is in the viewer and laid out
    // rawHref as written in the document ("RQ020214.htm#прил1", "#anchor").
    void hotSpotClicked(const QString& rawHref, bool controlHeld);
    void printProgress(int sheets); // made so far by the print or the preview under way

protected:
    QByteArray pictureOf(const QString& rawSrc) const {
        return imageRequest_ ? imageRequest_(rawSrc) : QByteArray();
    }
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
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What QTextEdit would lay a shown document out anew by, but through the load: the page is not
    // to be changed so (see setDefaultFont).
    using QTextBrowser::append;
    using QTextBrowser::insertHtml;
    using QTextBrowser::insertPlainText;
    using QTextBrowser::setHtml;
    using QTextBrowser::setLineWrapColumnOrWidth;
    using QTextBrowser::setLineWrapMode;
    using QTextBrowser::setMarkdown;
    using QTextBrowser::setPlainText;
    using QTextBrowser::setTabStopDistance;
    using QTextBrowser::setText;
    using QTextBrowser::setWordWrapMode;

    // The gate of every change after a load: the page shown loaded anew with font and the fixed
    // font's style sheet, at the place shown (or asked for and not reached yet): its pixels, or with
    // keepText the text at its top.
    void reloadWith(const QFont& font, const QString& styleSheet, bool keepText = false);
    void rebuild(bool keepText); // the page shown loaded anew, at the place shown (as reloadWith)
    // The width a page is built for: the viewport's, less the scroll bar's while that is not shown.
    int pageWidth() const;
    void zoomBy(int steps);
    void zoomTo(int points);
    void applyZoom(); // the steps asked for, at once
    void present(ViewerDocument* document, bool whole);
    void adopt(ViewerDocument* document);
    // No narrower than the least layout width of the document taken last (LayoutWall.h), scrolled
    // sideways where need be; also while an empty one stands in its place.
    void holdLayoutWidth();
    // Before the control lays the page out anew (a new width): a long page scrolled down goes to its
    // top, its place kept.
    void keepPlaceForNewLayout();
    // The place of the text at the top of the window.
    int positionAtTop() const;
    // After each layout step: the scroll bar, the place asked for, select all, the load's end.
    void watchLayout();
    bool layoutDone() const;
    void endLoad();           // the wait cursor goes, memory is given back
    void applyPendingPlace(); // once the layout has reached the place
    bool placeAskedFor() const;
    void holdScrollToLayout();
    void dropAskedPlace();
    void onAnchorClicked(const QUrl& url);
    int findAnchor(const QString& name) const; // text position (as given, else percent-decoded), or -1
    void ensureLayoutFinished() const;
    static bool failWith(QString* error, const QString& reason); // false, with reason in *error
    DocumentRequest printRequest() const;                        // the page as loaded, to print

    QString source_;
    // What the measures under the layout's wall found of the page as loaded, for its prints.
    std::shared_ptr<WallMemory> printWalls_;
    QFont pageFont_;         // every document's default font
    QString pageStyleSheet_; // every document's default style sheet
    int zoomBase_ = 0;       // the point size set last, which Ctrl+0 goes back to
    int wheelZoom_ = 0;      // of Ctrl+wheel, less than a step
    int zoomTo_ = 0;         // the point size the zoom steps asked for, not applied yet; 0: none
    QTimer* const zoomRest_; // applies them
    bool shownAsText_ = false;
    ImageRequestHandler imageRequest_;
    QString clickHref_; // href under the mouse during a release
    bool clickControl_ = false;
    // Kept until the viewer shows and the layout reaches them.
    QString pendingAnchor_; // not looked up yet
    int pendingAnchorAt_ = -1;
    int pendingPosition_ = -1;
    // The end asked for from the keyboard, followed as the layout goes down.
    std::optional<QTextCursor::MoveMode> toEnd_;
    bool allSelectedWhenLaidOut_ = false; // selected when the layout is done
    bool memoryToGiveBack_ = false;       // when the load ends
    // Pictures decoded on the window's thread since its events were handled, and what more may be.
    int decodedAtOnce_ = 0;
    qint64 atOnceCostLeft_ = 0;
    std::unique_ptr<DocumentLoad> load_;
    QTextDocument* const spacer_ = new QTextDocument(this); // shown between two documents
    int leastWidth_ = 0;                                    // of the document taken last
    // Whether the scroll bar, kept on while the document taken last was laid out, was let go once
    // it was: the shown page then fitted the window (see resizeEvent).
    bool scrollBarLetGo_ = false;
    // The width a long page asked for while the viewer was hidden is built at; 0: none such.
    int builtHiddenAt_ = 0;
    QEventLoop* waitLoop_ = nullptr;
    QPointer<QObject> print_; // the print job or the preview under way
};

// Makes the preview, once shown, as wide as its toolbar as far as availableWidth pixels (0: its
// screen's) allow; when too narrow even so, the print button (the toolbar's last, which a narrow
// dialog hides behind "»") goes first.
void FitPrintPreview(QDialog& preview, int availableWidth = 0);

} // namespace platform::html
