#include "ScreenshotMode.h"

#include "foundation/UGlVar.h"
#include "shell/ui/TfrmKordo.h"

#include <QTimer>

#include <cstdio>

void InstallScreenshotMode(TfrmKordo& frm) {
    const QString screenshot = qEnvironmentVariable("KORDO_SCREENSHOT");
    if (screenshot.isEmpty())
        return;
    const QString document = qEnvironmentVariable("KORDO_SCREENSHOT_DOCUMENT");
    if (!document.isEmpty() && frm.hooks.ShowNodeFile)
        frm.hooks.ShowNodeFile(document, false);
    QTimer::singleShot(1500, &frm, [w = &frm, screenshot, document] {
        if (!w->grab().save(screenshot, "PNG"))
            std::fprintf(stderr, "Cannot save the screenshot %s\n", qPrintable(screenshot));
        if (!document.isEmpty()) {
            QString viewerShot = screenshot;
            if (viewerShot.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
                viewerShot.chop(4);
            viewerShot += QStringLiteral("-viewer.png");
            QWidget* view = w->findChild<QWidget*>(QStringLiteral("frmDocView"));
            if (!view || !view->grab().save(viewerShot, "PNG"))
                std::fprintf(stderr, "Cannot save the viewer screenshot %s\n", qPrintable(viewerShot));
        }
        UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
        w->close();
    });
}
