/*
 * Opens archive documents and generated HTML in one reusable main window or in numbered extra
 * windows. A document passes through two steps joined by the buffer in source_: UnzipNodeFile
 * fills it, then SelectAndShowDocViewOrFrameView or ShowFrameView hands it to a window's panel, so
 * no other extraction may come between them. Windows are held through QPointer: a destroyed one
 * reads as null and is skipped or made again. Where the next extra window appears depends on the
 * place kept in UGlVar::AppRec, which ShowFrameView reads and updates and FrameViewerFormResize
 * rewrites.
 */
#include "viewer/ui/ViewerHub.h"

#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "foundation/ui/ptAppFunForms.h"
#include "platform/ui/Ui.h"
#include "viewer/FramePlacement.h"
#include "viewer/ViewFrame.h"
#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/TfrmCopiFile.h"
#include "viewer/ui/TfrmDocList.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/TfrmPeViewer.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

ViewerHub::ViewerHub(const platform::zip::ZipReader& reader, QWidget* mainWindow, TPageProvider pages)
    : source_(reader, std::move(pages)), mainWindow_(mainWindow) {}

// The windows hold a reference to this object, so they go first, while source_ still exists. Those
// the main window has already destroyed read as null here, and deleting null does nothing.
ViewerHub::~ViewerHub() {
    for (const auto& f : frames_)
        delete f.data();
    delete docView_.data();
    delete peViewer_.data();
}

bool ViewerHub::ShowNodeFile(const QString& FileName, bool IsCtrlKeyDown) {
    if (SysUtils::Trim(FileName).isEmpty())
        return false;
    if (!UnzipNodeFile(FileName)) {
        // An empty refusal means the document was simply not found, so the general message is
        // built instead.
        const QString refusal = source_.RefusalOfLastExtraction();
        platform::ui::showMessage(refusal.isEmpty() ? kNotFoundPrefix + FileName + kNotFoundSuffix : refusal);
        return false;
    }
    SelectAndShowDocViewOrFrameView(FileName, IsCtrlKeyDown);
    return true;
}

bool ViewerHub::UnzipNodeFile(const QString& FileName) {
    return source_.UnzipNodeFile(FileName);
}

bool ViewerHub::UnzipLinkedFile(const QString& FileName) {
    if (UnzipNodeFile(FileName))
        return true;
    const QString refusal = source_.RefusalOfLastExtraction();
    if (refusal.isEmpty())
        return true;
    platform::ui::showMessage(refusal);
    return false;
}

// With create false the result may be null. After the window has been destroyed, a creating call
// builds a new one.
TfrmDocView* ViewerHub::DocView(bool create) {
    if (!docView_ && create)
        docView_ = new TfrmDocView(*this, mainWindow_);
    return docView_;
}

void ViewerHub::ShowDocView() {
    TfrmDocView* v = DocView();
    // Brings back a minimised window, which show() alone would leave minimised; a maximised one
    // returns to normal size as well.
    v->setWindowState(Qt::WindowNoState);
    v->show();
    v->raise();
}

void ViewerHub::SelectAndShowDocViewOrFrameView(const QString& FileName, bool IsCtrlKeyDown) {
    if (IsCtrlKeyDown) {
        // The limit has to be checked here, because ShowFrameView opens a window without asking.
        if (MayBeOpenFrameWindow())
            ShowFrameView(FileName);
        else
            platform::ui::showMessage(QStringLiteral("Нельзя открыть более ") +
                                      QString::number(KORDO::MaxOpenFrameView) +
                                      QStringLiteral(" дополнительных окон просмотра!"));
        return;
    }
    // Reading and laying out a long document takes seconds: the window shows it laid out before
    // the cursor goes back.
    const platform::ui::WaitCursorScope wait;
    TfrmDocView* v = DocView();
    v->panel()->OpenDocument(FileName, source_.ZipStream());
    UGlVar::CurrShowInRef.clear();
    ShowDocView();
}

void ViewerHub::DocViewerLoadFromString(const QString& s) {
    TfrmDocView* v = DocView();
    // The page is loaded under the name already in UGlVar::CurrShowFile, so the caller sets that
    // first, as ShowGeneratedPage does.
    v->panel()->LoadDocument(UGlVar::CurrShowFile,
                             viewer::LoadedDocument{viewer::LoadedDocument::Kind::Generated, {}, s});
    v->show();
}

void ViewerHub::ShowHtmlInDocView(const QString& html, const QString& caption) {
    TfrmDocView* v = DocView();
    v->panel()->LoadDocument(UGlVar::CurrShowFile,
                             viewer::LoadedDocument{viewer::LoadedDocument::Kind::Generated, {}, html});
    // Must follow LoadDocument, which sets the window title from the page itself and would
    // overwrite the caption.
    v->setWindowTitle(caption);
    ShowDocView();
}

// Returns a separate list, so callers may close windows while looping over it. A window that is
// closing but not yet destroyed is left out and no longer counts towards the limit.
QList<TFrameViewForm*> ViewerHub::OpenFrames() const {
    QList<TFrameViewForm*> list;
    for (const auto& f : frames_)
        if (f && !f->isClosing())
            list << f.data();
    return list;
}

int ViewerHub::GetCountOpenFrameView() const {
    return static_cast<int>(OpenFrames().size());
}

bool ViewerHub::MayBeOpenFrameWindow() const {
    return GetCountOpenFrameView() < KORDO::MaxOpenFrameView;
}

TFrameViewForm* ViewerHub::ShowFrameView(const QString& FileName) {
    const platform::ui::WaitCursorScope wait;
    frames_.removeIf([](const QPointer<TFrameViewForm>& p) { return p.isNull(); });
    ++FormFrameNo;
    auto* form = new TFrameViewForm(*this, FormFrameNo, mainWindow_);
    frames_ << form;

    auto& a = UGlVar::AppRec;
    // Filled by position: left, top, height, then width.
    ptAppFun::TFormPlace last{a.LastOpenViewFrameLeft, a.LastOpenViewFrameTop, a.LastOpenViewFrameHeight,
                              a.LastOpenViewFrameWidth};
    QSize screen(1024, 768);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry().size();
    ptAppFun::TFormPlace p = viewer::NextFramePlace(last, screen.width(), screen.height());
    ptAppFun::PlaceFormOnScreen(form, p);
    // Reads the place back from the window, so that the next one is reckoned from where this one
    // really stands.
    p = ptAppFun::FormPlaceOf(form);

    ViewFrame::FrameRqDataFile = UGlVar::RqDataFile;
    // A blank name opens an empty window.
    if (!SysUtils::Trim(FileName).isEmpty()) {
        form->frViewFrame()->OpenDocument(FileName, source_.ZipStream());
        ViewFrame::FrameCurrShowInRef.clear();
    }
    a.LastOpenViewFrameTop = p.Top;
    a.LastOpenViewFrameLeft = p.Left;
    a.LastOpenViewFrameHeight = p.Height;
    a.LastOpenViewFrameWidth = p.Width;
    form->show();
    return form;
}

void ViewerHub::FrameViewerFormResize(QWidget* form) {
    auto& a = UGlVar::AppRec;
    const ptAppFun::TFormPlace p = ptAppFun::FormPlaceOf(form);
    a.LastOpenViewFrameTop = p.Top;
    a.LastOpenViewFrameLeft = p.Left;
    a.LastOpenViewFrameHeight = p.Height;
    a.LastOpenViewFrameWidth = p.Width;
}

TFrameViewForm* ViewerHub::GetFormFrameViewByName(const QString& aFormName) const {
    for (TFrameViewForm* f : OpenFrames())
        if (f->objectName() == aFormName)
            return f;
    return nullptr;
}

QString ViewerHub::GetDocumentTitleByFrameName(const QString& aFormName) const {
    const TFrameViewForm* f = GetFormFrameViewByName(aFormName);
    return f ? f->frViewFrame()->DocumentTitle() : QString();
}

// Gives one "name=title" line per open window, without a final line break: windows A and B titled
// X and Y give "A=X\r\nB=Y". With none open the text is empty.
QString ViewerHub::GetListOfOpenFrames() const {
    QStringList lines;
    for (const TFrameViewForm* f : OpenFrames())
        lines << f->objectName() + QLatin1Char('=') + f->frViewFrame()->DocumentTitle();
    return lines.join(QStringLiteral("\r\n"));
}

void ViewerHub::CloseAllOpenFrames() {
    for (TFrameViewForm* f : OpenFrames())
        f->close();
}

void ViewerHub::btnFrameDocListClick() {
    TfrmDocList dlg(*this, mainWindow_);
    dlg.exec();
}

TfrmPeViewer* ViewerHub::PeViewer() {
    if (!peViewer_)
        peViewer_ = new TfrmPeViewer(*this, mainWindow_);
    return peViewer_;
}

// One window serves all earlier editions, so a second call replaces both the page and the origin
// of the first.
void ViewerHub::ShowPrevEdit(ViewerPanel* origin, const QString& html) {
    TfrmPeViewer* pe = PeViewer();
    pe->SetOrigin(origin);
    pe->PeViewer()->loadFromString(html);
    pe->show();
    pe->raise();
}

void ViewerHub::miCopyFileClick(const QString& fileFrom, const QString& dirTo) {
    TfrmCopiFile dlg(source_.reader(), mainWindow_);
    dlg.edFileFrom->setText(fileFrom);
    dlg.edDirTo->setText(dirTo);
    dlg.exec();
}
