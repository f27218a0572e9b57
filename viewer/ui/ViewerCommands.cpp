#include "viewer/ui/ViewerCommands.h"

#include "foundation/UGlVar.h"
#include "platform/zip/ZipArchive.h"
#include "viewer/ShowHistory.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerAppearance.h"
#include "viewer/ui/ViewerHub.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <memory>

namespace KordoViewer {

namespace {

// The viewer of one main window: made on first use, once the window and its archive exist; the
// main window owns it and with it the viewer windows. The services hold the viewer's entries, and
// with them this object, so it only refers to them: it never keeps them alive.
class ViewerOfMainWindow {
public:
    explicit ViewerOfMainWindow(std::weak_ptr<const MainWindowServices> services)
        : services_(std::move(services)) {}

    // The viewer, made when needed; null while the main window or its archive is missing. None is
    // made once the services are gone.
    ViewerHub* get() {
        const std::shared_ptr<const MainWindowServices> services = services_.lock();
        if (!services)
            return hub_;
        const MainWindowServices& s = *services;
        if (!hub_ && s.mainWindow && s.dataArchive && s.dataArchive->isOpen()) {
            hub_ = new ViewerHub(*s.dataArchive, s.mainWindow, pages());
            hub_->setParent(s.mainWindow);
            hub_->Help = s.showHelp;
        }
        return hub_;
    }
    // The viewer when it has been made.
    ViewerHub* existing() const { return hub_; }
    // The pages of the subsystem that builds them, as its installer handed them over (installers
    // run in any order, so they are read when asked for).
    TPageProvider pages() const {
        return [weak = services_](const QString& name) -> std::optional<TGeneratedPage> {
            const std::shared_ptr<const MainWindowServices> services = weak.lock();
            return services && services->pages ? services->pages(name) : std::nullopt;
        };
    }

private:
    std::weak_ptr<const MainWindowServices> services_;
    QPointer<ViewerHub> hub_;
};

// A page another subsystem built, under its name: shownAs becomes the shown name, show puts the
// page in the main viewer, and the viewing history gets the page's item, so that going back to it
// resolves the name to the page's text again. A name the page provider does not resolve is not
// shown.
void ShowGeneratedPage(const ViewerOfMainWindow& viewer, ViewerHub* hub, const QString& name,
                       const QString& shownAs, const std::function<void(ViewerHub&)>& show) {
    if (!viewer.pages()(name))
        return;
    UGlVar::CurrShowFile = shownAs;
    if (hub)
        show(*hub);
    viewer::ShowHistory(UGlVar::slShowHistory, UGlVar::slShowHistoryIndex)
        .Append(name + QStringLiteral("=0"));
}

} // namespace

void InstallViewerCommands(MainWindowHooks& hooks) {
    auto viewer = std::make_shared<ViewerOfMainWindow>(hooks.Services);
    hooks.ShowNodeFile = [viewer](const QString& fileName, bool extraWindow) {
        if (ViewerHub* v = viewer->get())
            v->ShowNodeFile(fileName, extraWindow);
    };
    hooks.ApplyViewerSettings = [viewer] {
        ViewerHub* v = viewer->existing();
        if (TfrmDocView* view = v ? v->DocView(false) : nullptr)
            ApplyViewerAppearance(*view->DocViewer());
    };
    hooks.Services->showGeneratedPage = [viewer](const QString& name, const QString& html) {
        ShowGeneratedPage(*viewer, viewer->get(), name, name,
                          [&html](ViewerHub& v) { v.DocViewerLoadFromString(html); });
    };
    hooks.Services->showGeneratedPageAs = [viewer](const QString& name, const QString& fileName,
                                                   const QString& html, const QString& caption) {
        ShowGeneratedPage(*viewer, viewer->get(), name, fileName,
                          [&html, &caption](ViewerHub& v) { v.ShowHtmlInDocView(html, caption); });
    };
    hooks.Services->showHtmlInDocView = [viewer](const QString& html, const QString& caption) {
        if (ViewerHub* v = viewer->get())
            v->ShowHtmlInDocView(html, caption);
    };
    hooks.CopyFileFromArchive = [viewer] {
        if (ViewerHub* v = viewer->get())
            v->miCopyFileClick(UGlVar::TreeRec.SelNodeFile, UGlVar::RecUser.DirTo);
    };
}

} // namespace KordoViewer
