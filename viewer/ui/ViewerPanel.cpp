/*
 * Shows one HTML document under a toolbar, in the main viewer or in an extra window. kind_ selects
 * the globals a panel works on, UGlVar or ViewFrame, so the extra windows share one history,
 * current name and search text, while the loaded document stays in the panel's own shown_.
 * LoadDocument fills the viewer, shown_ and the caption; the methods that call it add the history
 * item, current name and stored source as their case needs. Links arrive in HotSpotClick, and Back
 * and Next go through GoToHistoryIndex. UpdateActions then brings the buttons in line with the new
 * state.
 */
#include "viewer/ui/ViewerPanel.h"

#include "foundation/CtrlKeyState.h"

#include "foundation/SysUtils.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "foundation/ptHtmlFun.h"
#include "foundation/ptOleFun.h"
#include "foundation/ui/LazyStandardIcon.h"
#include "platform/ui/Ui.h"
#include "viewer/ViewFrame.h"
#include "viewer/ui/TfrmTextSearch.h"
#include "viewer/ui/ViewerAppearance.h"
#include "viewer/ui/ViewerHub.h"

#include <QAction>
#include <QFileDialog>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using platform::html::HtmlViewer;
using viewer::LoadedDocument;

namespace {
const QString kCaptionPrefix = QStringLiteral("Просмотр документа");
} // namespace

ViewerPanel::ViewerPanel(ViewerHub& hub, Kind kind, QWidget* parent)
    : QWidget(parent), hub_(hub), kind_(kind) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar = new QToolBar(this);
    toolbar->setObjectName(kind == Kind::Main ? QStringLiteral("pnlTools") : QStringLiteral("FramePnlTools"));
    layout->addWidget(toolbar);
    viewer_ = new HtmlViewer(this);
    viewer_->setObjectName(kind == Kind::Main ? QStringLiteral("DocViewer")
                                              : QStringLiteral("FrameDocViewer"));
    layout->addWidget(viewer_, 1);

    ApplyViewerAppearance(*viewer_);
    // The handler keeps a reference to the hub, so the hub must outlive the viewer; its destructor
    // deletes the windows before its source goes.
    viewer_->setImageRequestHandler([&hub](const QString& src) { return hub.Source().ImageBytes(src); });
    connect(viewer_, &HtmlViewer::hotSpotClicked, this,
            [this](const QString& href, bool ctrl) { HotSpotClick(href, ctrl); });
    // The copy button depends on the selection, so its state is worked out again whenever the
    // selection changes.
    connect(viewer_, &QTextBrowser::selectionChanged, this, [this] { UpdateActions(); });

    // A button with its icon and command; its text shows as the tooltip. Help and close have no
    // member command and get theirs below.
    auto add = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint,
                      const QKeySequence& key, void (ViewerPanel::*slot)()) {
        auto* a = new QAction(LazyStandardIcon(style(), icon), hint, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // The shortcut works only while the focus is in a widget holding the action or in a
            // child of it.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        toolbar->addAction(a);
        // The toolbar alone would answer the shortcut only with the focus inside the toolbar.
        // Adding the action to the panel too makes it work while the focus is in the document.
        addAction(a);
        return a;
    };
    using S = QStyle;
    btnBack = add("btnBack", S::SP_ArrowBack, QStringLiteral("Предыдущая ссылка"), {}, &ViewerPanel::Back);
    btnForward =
        add("btnForward", S::SP_ArrowForward, QStringLiteral("Следующая ссылка"), {}, &ViewerPanel::Next);
    SpeedButton1 = add("SpeedButton1", S::SP_DialogResetButton,
                       QStringLiteral("Очистить список истории просмотров"), {}, &ViewerPanel::ClearHistory);
    btnSearch = add("btnSearch", S::SP_FileDialogContentsView, QStringLiteral("Поиск (CTRL+F)"),
                    QKeySequence(Qt::CTRL | Qt::Key_F), &ViewerPanel::Search);
    btnFindNext = add("btnFindNext", S::SP_MediaSeekForward, QStringLiteral("Найти далее"),
                      QKeySequence(Qt::Key_F3), &ViewerPanel::FindNext);
    btnCopy = add("btnCopy", S::SP_FileDialogDetailedView,
                  QStringLiteral("Скопировать выделенный фрагмент текста в буфер обмена (CTRL+C)"), {},
                  &ViewerPanel::Copy);
    SpeedButton2 = add("SpeedButton2", S::SP_FileLinkIcon,
                       QStringLiteral("Открыть документ в редакторе WORD"), {}, &ViewerPanel::ToWord);
    BtnSave = add("BtnSave", S::SP_DialogSaveButton, QStringLiteral("Сохранить документ на диске (CTRL+S)"),
                  QKeySequence(Qt::CTRL | Qt::Key_S), &ViewerPanel::Save);
    btnPrint = add("btnPrint", S::SP_FileIcon, QStringLiteral("Печать (CTRL+P)"),
                   QKeySequence(Qt::CTRL | Qt::Key_P), &ViewerPanel::Print);
    btnHelp =
        add("btnHelp", S::SP_DialogHelpButton, QStringLiteral("Справка"), QKeySequence(Qt::Key_F1), nullptr);
    connect(btnHelp, &QAction::triggered, this, [this] { hub_.ShowHelp(920); });
    if (kind == Kind::Main) {
        btnClose = add("btnClose", S::SP_DialogCloseButton, QStringLiteral("Выход"),
                       QKeySequence(Qt::Key_Escape), nullptr);
        // Hides the window instead of destroying it, so the document, its position and the panel
        // are still there when the main viewer is shown again.
        connect(btnClose, &QAction::triggered, this, [this] { window()->hide(); });
        // This command has a shortcut but no toolbar button, so it is added to the panel only.
        auto* showName = new QAction(this);
        showName->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        showName->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(showName, &QAction::triggered, this, [] { platform::ui::showMessage(UGlVar::CurrShowFile); });
        addAction(showName);
    }
    // Comes last because it uses the buttons made above.
    UpdateActions();
}

// The returned object works directly on the global list and index, so a change made through one
// such object is seen by the next. It is made afresh for each use and need not be kept.
viewer::ShowHistory ViewerPanel::history() const {
    if (kind_ == Kind::Main)
        return viewer::ShowHistory(UGlVar::slShowHistory, UGlVar::slShowHistoryIndex);
    return viewer::ShowHistory(ViewFrame::FrameSlShowHistory, ViewFrame::FrameSlShowHistoryIndex);
}

// Returns a reference to the global itself, so that callers can assign through it, as the
// accessors below also allow, except ShownName.
QString& ViewerPanel::CurrShowFile() const {
    return kind_ == Kind::Main ? UGlVar::CurrShowFile : ViewFrame::FrameCurrShowFile;
}
QString ViewerPanel::ShownName() const {
    // The extra windows share one current name, the one loaded last by any of them; what this
    // window shows is its own.
    return kind_ == Kind::Main ? UGlVar::CurrShowFile : shown_.name;
}
QString& ViewerPanel::CurrShowInRef() const {
    return kind_ == Kind::Main ? UGlVar::CurrShowInRef : ViewFrame::FrameCurrShowInRef;
}
QString& ViewerPanel::SearchString() const {
    return kind_ == Kind::Main ? UGlVar::SearchString : ViewFrame::FrameSearchString;
}
TStringList& ViewerPanel::TextSearchHistory() const {
    return kind_ == Kind::Main ? hub_.slTextSearch : ViewFrame::FrameSlTextSearch;
}

void ViewerPanel::LoadDocument(const QString& name, const LoadedDocument& doc) {
    const platform::ui::WaitCursorScope wait;
    // A pending place belongs to the document being replaced. Left connected, it would write the
    // new document's position into the old document's history item.
    disconnect(placeWhenLoaded_);
    // These two kinds carry ready text; the others carry raw bytes, whose encoding the viewer
    // settles itself.
    if (doc.kind == LoadedDocument::Kind::Generated || doc.kind == LoadedDocument::Kind::Missing)
        viewer_->loadFromString(doc.text);
    else
        viewer_->loadFromBytes(doc.bytes);
    // A shown viewer lays the document out now, under the wait cursor, not after it is gone.
    if (viewer_->isVisible())
        viewer_->reformat();
    // Save and ToWord write from this copy, and an extra window takes its ShownName from it.
    shown_ = viewer::ShownDocument::From(name, doc);
    // The caption is the title of what the window shows now, whichever way it came.
    setDocumentCaption(true);
    UpdateActions();
}

// Opens an extracted document as a fresh start, not as a followed link: the history item is the
// bare name without a position, and no anchor is looked for.
void ViewerPanel::OpenDocument(const QString& name, const QByteArray& bytes) {
    LoadDocument(name, LoadedDocument{LoadedDocument::Kind::Archive, bytes, {}});
    // LoadDocument lays out only a visible viewer. The window may still be hidden here, and this
    // lays the document out before it is shown.
    viewer_->reformat();
    history().Append(name);
    CurrShowFile() = name;
    CurrShowInRef().clear();
    // The first document of any window updates the main stored source, as the tree's documents do.
    viewer::ApplyStoredSourceRule(name, viewer_->documentSource(), UGlVar::StoredSrcFileName,
                                  UGlVar::StoredDocumentSource);
    // Replaces the prefixed caption LoadDocument has just set with the bare title.
    setDocumentCaption(false);
    UpdateActions();
}

// The title the viewer reports comes first; when it is empty, the title is searched for in the
// source text.
QString ViewerPanel::DocumentTitle() const {
    const QString t = viewer_->documentTitle();
    return t.isEmpty() ? ptHtmlFun::GetTitleFromDocSource(viewer_->documentSource()) : t;
}

// For a document titled X, the main viewer shows "Просмотр документа [X]" with the prefix and "X"
// without it. An extra window shows "X" either way.
void ViewerPanel::setDocumentCaption(bool withPrefix) {
    const QString title = DocumentTitle();
    if (kind_ == Kind::Main && withPrefix)
        window()->setWindowTitle(kCaptionPrefix + QStringLiteral(" [") + title + QStringLiteral("]"));
    else
        window()->setWindowTitle(title);
}

// Here each kind has its own stored name and source, unlike in OpenDocument, which updates the
// main pair from any window.
void ViewerPanel::applyStoredSource(const QString& name) {
    if (kind_ == Kind::Main)
        viewer::ApplyStoredSourceRule(name, viewer_->documentSource(), UGlVar::StoredSrcFileName,
                                      UGlVar::StoredDocumentSource);
    else
        viewer::ApplyStoredSourceRule(name, viewer_->documentSource(), ViewFrame::FrameStoredSrcFileName,
                                      ViewFrame::FrameStoredDocumentSource);
}

// The order of the tests decides what a link does: first an earlier edition, then a place in the
// same page, then Ctrl for a new extra window, and last an ordinary link that replaces the page.
// Ctrl therefore makes no difference to the first two.
void ViewerPanel::HotSpotClick(const QString& href, bool controlHeld) {
    // Links in a register answer lead nowhere: the answer is the server's text, shown as it came.
    if (hub_.Source().IsNetworkPage(ShownName()))
        return;
    const QString F = ptHtmlFun::GetFileNameFromHotSpotHref(href);
    viewer::ShowHistory h = history();
    if (href.contains(QStringLiteral("PrevEdit"))) {
        // The earlier edition lives in the source of the document this viewer shows.
        if (kind_ == Kind::Main) {
            // Fills the stored source only when none is held, so an existing one is not
            // overwritten.
            if (UGlVar::StoredSrcFileName.isEmpty()) {
                UGlVar::StoredSrcFileName = F;
                UGlVar::StoredDocumentSource = viewer_->documentSource();
            }
        } else if (ViewFrame::FrameStoredSrcFileName.isEmpty()) {
            ViewFrame::FrameStoredSrcFileName = F;
            ViewFrame::FrameStoredDocumentSource = viewer_->documentSource();
        }
        // The edition is cut from the source of the page on show, not from the stored source, and
        // this panel keeps its page and history.
        hub_.ShowPrevEdit(this, ptHtmlFun::GetPrevEditText(viewer_->documentSource(), href));
        return;
    }
    if (href.startsWith(QLatin1Char('#'))) {
        // The position is read before the jump, so the history records the place the reader is
        // leaving; the place reached is appended after the jump.
        h.AppendPosition(ShownName(), viewer_->verticalPosition());
        CurrShowInRef() = viewer::GetInRefNameFromShowHistoryItems(href);
        if (!SysUtils::Trim(CurrShowInRef()).isEmpty())
            viewer_->positionToAnchor(CurrShowInRef());
        if (!ShownName().isEmpty())
            appendPlace(ShownName());
        h.IndexToLast();
        applyStoredSource(F);
        UpdateActions();
        return;
    }
    KordoInput::SetCtrlKeyState(controlHeld);
    // Two names come from one href: docName is what the archive is asked for, while F names the
    // page on show, in the history and for the stored source.
    const QString docName = ptHtmlFun::GetFileNameFromURL(href);
    if (controlHeld) {
        // The hub extracts the document and reports a failure itself. This panel goes on showing
        // its own page.
        hub_.ShowNodeFile(docName, true);
        return;
    }
    if (!hub_.UnzipLinkedFile(docName))
        return;
    // Needs the old page still loaded: LoadDocument replaces the scroll position and, in an extra
    // window, the name ShownName() returns. It also waits for the extraction to succeed, so a
    // refused link adds nothing to the history.
    h.AppendPosition(ShownName(), viewer_->verticalPosition());
    // A document the archive lacks shows a page that says so.
    LoadDocument(F, hub_.Source().ExtractedDocument());
    CurrShowInRef() = viewer::GetInRefNameFromShowHistoryItems(href);
    // A link without an anchor leaves this blank, and the new page stays where loading put it.
    if (!SysUtils::Trim(CurrShowInRef()).isEmpty())
        viewer_->positionToAnchor(CurrShowInRef());
    // Follows the jump to the anchor, so the item holds the place reached and not the start of the
    // page.
    appendPlace(F);
    CurrShowFile() = F;
    setDocumentCaption(true);
    applyStoredSource(F);
    UpdateActions();
}

// Appends name with the viewer's place to the history. A place the viewer reaches only when the
// document loading is laid out far enough (an anchor) goes into the item when the load ends.
void ViewerPanel::appendPlace(const QString& name) {
    viewer::ShowHistory h = history();
    // For a.htm at position 350 the item is "a.htm=350", which GoToHistoryIndex later takes apart.
    h.Append(name + QLatin1Char('=') + QString::number(viewer_->verticalPosition()));
    // At most one item waits for its place. A newer one takes over, and the earlier item keeps the
    // position it was written with.
    disconnect(placeWhenLoaded_);
    // With loading finished, the position just written is final.
    if (!viewer_->isLoading())
        return;
    // The index and the item's text are captured by value, because h is gone when the signal
    // comes. The handler gets the history anew and passes both to SetPosition.
    placeWhenLoaded_ =
        connect(viewer_, &HtmlViewer::loaded, this, [this, index = h.index(), item = h.items()[h.index()]] {
            // Runs once only; otherwise the next load would change this item again.
            disconnect(placeWhenLoaded_);
            history().SetPosition(index, item, viewer_->verticalPosition());
        });
}

// Takes the text of a history item, not an index: "a.htm=350" gives the name a.htm and the
// position 350. When that name is already on show, nothing is loaded and the viewer only scrolls,
// as when going back within one page.
void ViewerPanel::GoToHistoryIndex(const QString& item) {
    const QString name = viewer::GetFileNameFromShowHistoryItems(item);
    const int pos = viewer::GetSrcPosFromShowHistoryItems(item);
    if (name != ShownName()) {
        // Main and extra windows resolve names through different methods of the source, so the
        // same name need not give the same result in both.
        const LoadedDocument d = kind_ == Kind::Main ? hub_.Source().ResolveHistoryName(name)
                                                     : hub_.Source().ResolveFrameHistoryName(name);
        if (d.failed()) {
            // The index has moved already; the shown document, its name and place stay.
            platform::ui::showMessage(d.refusal.isEmpty() ? viewer::kHistoryLoadError : d.refusal);
            return;
        }
        LoadDocument(name, d);
        CurrShowFile() = name;
    }
    // Comes after any load, since a new page would not keep a position set before it.
    viewer_->setVerticalPosition(pos);
    viewer_->reformat();
}

void ViewerPanel::Back() {
    viewer::ShowHistory h = history();
    if (!h.CanBack())
        return;
    // h.Back() moves the shared index and returns the item there, so CanBack() must be checked
    // first. Next works the same way in the other direction.
    GoToHistoryIndex(h.Back());
    setDocumentCaption(true);
    UpdateActions();
}

void ViewerPanel::Next() {
    viewer::ShowHistory h = history();
    if (!h.CanNext())
        return;
    GoToHistoryIndex(h.Next());
    setDocumentCaption(true);
    UpdateActions();
}

void ViewerPanel::ClearHistory() {
    viewer::ShowHistory h = history();
    if (!h.CanClear())
        return;
    h.Clear(CurrShowFile());
    UpdateActions();
}

void ViewerPanel::Search() {
    // The dialog writes the entered text straight into the string SearchString() refers to, which
    // is where FindNext reads it. A cancelled dialog starts no search.
    const bool ok = kind_ == Kind::Main ? TfrmTextSearch::Ask(this, TextSearchHistory(), SearchString())
                                        : TfrmFrameTextSearch::Ask(this, TextSearchHistory(), SearchString());
    if (ok)
        FindNext();
    UpdateActions();
}

void ViewerPanel::FindNext() {
    // A copy, so the message below names the text that was really searched even if the shared
    // string changes during the wait.
    const QString text = SearchString();
    // Trimming only serves the test for blank text; the search itself keeps any spaces around the
    // words.
    if (SysUtils::Trim(text).isEmpty()) {
        platform::ui::showMessage(viewer::kNoSearchTextMessage);
        return;
    }
    // The search waits for a document still loading; the window may close meanwhile.
    const QPointer<ViewerPanel> self(this);
    const bool found = viewer_->findText(text, false, false);
    // When self is null this object no longer exists, so no member may be used before this check.
    if (!self)
        return;
    if (!found)
        platform::ui::showMessage(viewer::NotFoundMessage(text));
    UpdateActions();
}

void ViewerPanel::Copy() {
    viewer_->copySelectionToClipboard();
}

void ViewerPanel::Save() {
    QFileDialog dlg(this, QString(), UComVar::MyExePath, QStringLiteral("HTML (*.htm *.html)"));
    dlg.setObjectName(kind_ == Kind::Main ? QStringLiteral("SaveDlg") : QStringLiteral("FrameSaveDlg"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "report" is saved as "report.htm".
    dlg.setDefaultSuffix(QStringLiteral("htm"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    SaveDocAsHTML(dlg.selectedFiles().first());
}

// Writes the document as it was loaded, held in shown_. On failure the error is shown here, so the
// caller need not report it again.
bool ViewerPanel::SaveDocAsHTML(const QString& path) {
    QString error;
    if (viewer::SaveShownDocument(shown_, path, &error))
        return true;
    platform::ui::messages().show(error, platform::ui::MsgType::Error);
    return false;
}

void ViewerPanel::Print() {
    viewer_->printWithPreview(this);
}

void ViewerPanel::ToWord() {
    // A copy, so that setting the name for the export leaves shown_ unchanged.
    viewer::ShownDocument doc = shown_;
    doc.name = CurrShowFile();
    QString error;
    // The main export also gets a way to look up pages by name, which the export of an extra
    // window does without.
    const QString path =
        kind_ == Kind::Main
            ? viewer::WriteMainExportFile(
                  doc, [this](const QString& name) { return hub_.Source().Page(name); }, &error)
            : viewer::WriteFrameExportFile(doc, &error);
    // An empty path is the sign of failure, and error then holds the text to show.
    if (path.isEmpty()) {
        platform::ui::messages().show(error, platform::ui::MsgType::Error);
        return;
    }
    ptOleFun::OpenDocInWord(path);
}

// Follows a link from an earlier edition in this panel. Extraction and naming match an ordinary
// link, but no history item is added, no anchor is sought and the stored source stays. False means
// the archive refused the document; a missing one still gives true, with a page that says so.
bool ViewerPanel::LoadFromEarlierEditionLink(const QString& href) {
    if (!hub_.UnzipLinkedFile(ptHtmlFun::GetFileNameFromURL(href)))
        return false;
    const QString F = ptHtmlFun::GetFileNameFromHotSpotHref(href);
    LoadDocument(F, hub_.Source().ExtractedDocument());
    CurrShowFile() = F;
    UpdateActions();
    return true;
}

// Works out the button states afresh from the history, the search text and the selection, so it
// may be called at any time once the buttons exist. Code that changes one of these three must call
// it, or the buttons keep their old state.
void ViewerPanel::UpdateActions() {
    const viewer::ShowHistory h = history();
    btnBack->setEnabled(h.CanBack());
    btnForward->setEnabled(h.CanNext());
    SpeedButton1->setEnabled(h.CanClear());
    btnFindNext->setEnabled(!SysUtils::Trim(SearchString()).isEmpty());
    // A selection of nothing but spaces counts as empty and leaves copying disabled.
    btnCopy->setEnabled(!SysUtils::Trim(viewer_->selectedPlainText()).isEmpty());
}
