// The program's entry point: one main window, whose creation starts the program, and the
// window framework's message loop until that window closes.
//
// KORDO_SCREENSHOT=<file.png> makes the program save a picture of its main window once it is
// up, then close without asking (for screenshots without a desktop). With
// KORDO_SCREENSHOT_DOCUMENT=<archive entry> it first opens that document in the main viewer and
// saves the viewer window too, as <file>-viewer.png.

#include "foundation/UGlVar.h"
#include "foundation/ui/QtUi.h"
#include "platform/ipc/CopyDataClient.h"
#include "shell/ui/HintDelays.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/TariffMainWindow.h"
#include "tariff/ui/TfrmReestrTC.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerHub.h"

#include <QApplication>
#include <QColor>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    HintDelays::Install(app);
    QApplication::setApplicationName(QStringLiteral("Таргелон"));
    platform::ui::installQtUi();

    TfrmKordo::Hooks hooks;
    hooks.WindowExists = [](const QString& windowClass) {
        return platform::ipc::windowExists(windowClass, 300);
    };
    // The document viewer reads through the main window's archive reader, so it is made once
    // the window is; it outlives the window, whose closing frees the viewer windows.
    std::unique_ptr<ViewerHub> viewerHub;
    hooks.ShowNodeFile = [&viewerHub](const QString& fileName, bool extraWindow) {
        if (viewerHub)
            viewerHub->ShowNodeFile(fileName, extraWindow);
    };
    hooks.ApplyViewerSettings = [&viewerHub] {
        TfrmDocView* view = viewerHub ? viewerHub->DocView(false) : nullptr;
        if (!view)
            return;
        const int c = UGlVar::dvDocViewBackGround;
        view->DocViewer()->setDefaultFont(UGlVar::dvDocViewFontName, UGlVar::dvDocViewFontSize);
        view->DocViewer()->setBackgroundColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    };
    hooks.CopyFileFromArchive = [&viewerHub] {
        if (viewerHub)
            viewerHub->miCopyFileClick(UGlVar::TreeRec.SelNodeFile, UGlVar::RecUser.DirTo);
    };

    hooks.EdIzm = [] { TariffMainWindow::ShowExtraUnit(UGlVar::TreeRec.SelNodeKodDEI); };
    hooks.PrepareSlDopInfoWithObjects = &TariffMainWindow::PrepareSlDopInfoWithObjects;

    TfrmKordo* mainWindow = nullptr;
    hooks.ShowReestrTC = [&mainWindow] {
        TfrmReestrTC register_(mainWindow);
        register_.exec();
    };

    auto frm = std::make_unique<TfrmKordo>(QApplication::arguments(), std::move(hooks));
    mainWindow = frm.get();
    if (!frm->Started())
        return 1;
    viewerHub = std::make_unique<ViewerHub>(frm->UnZipHtml, frm.get());
    frm->show();

    const QString screenshot = qEnvironmentVariable("KORDO_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        const QString document = qEnvironmentVariable("KORDO_SCREENSHOT_DOCUMENT");
        if (!document.isEmpty())
            viewerHub->ShowNodeFile(document, false);
        QTimer::singleShot(1500, frm.get(), [w = frm.get(), screenshot, document, hub = viewerHub.get()] {
            if (!w->grab().save(screenshot, "PNG"))
                std::fprintf(stderr, "Cannot save the screenshot %s\n", qPrintable(screenshot));
            if (!document.isEmpty()) {
                QString viewerShot = screenshot;
                if (viewerShot.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
                    viewerShot.chop(4);
                viewerShot += QStringLiteral("-viewer.png");
                QWidget* view = hub->DocView(false);
                if (!view || !view->grab().save(viewerShot, "PNG"))
                    std::fprintf(stderr, "Cannot save the viewer screenshot %s\n", qPrintable(viewerShot));
            }
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            w->close();
        });
    }
    return QApplication::exec();
}
