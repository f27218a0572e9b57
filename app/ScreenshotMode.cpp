#include "ScreenshotMode.h"

#include "foundation/UGlVar.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/ui/TfrmReestrTC.h"

#include <QTimer>

#include <cstdio>

void InstallScreenshotMode(TfrmKordo& frm) {
    const QString screenshot = qEnvironmentVariable("KORDO_SCREENSHOT");
    if (screenshot.isEmpty())
        return;
    const QString document = qEnvironmentVariable("KORDO_SCREENSHOT_DOCUMENT");
    if (!document.isEmpty() && frm.hooks.ShowNodeFile)
        frm.hooks.ShowNodeFile(document, false);
    const QString reestrCode = qEnvironmentVariable("KORDO_SCREENSHOT_REESTR");
    QTimer::singleShot(1500, &frm, [w = &frm, screenshot, document, reestrCode] {
        if (!w->grab().save(screenshot, "PNG"))
            std::fprintf(stderr, "Cannot save the screenshot %s\n", qPrintable(screenshot));
        const auto besideShot = [&screenshot](const char* suffix) {
            QString name = screenshot;
            if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
                name.chop(4);
            return name + QLatin1String(suffix);
        };
        if (!document.isEmpty()) {
            const QString viewerShot = besideShot("-viewer.png");
            QWidget* view = w->findChild<QWidget*>(QStringLiteral("frmDocView"));
            if (!view || !view->grab().save(viewerShot, "PNG"))
                std::fprintf(stderr, "Cannot save the viewer screenshot %s\n", qPrintable(viewerShot));
        }
        if (!reestrCode.isEmpty()) {
            const QString reestrShot = besideShot("-reestr.png");
            if (!TfrmReestrTC::SaveAnswerPicture(w, reestrCode, reestrShot))
                std::fprintf(stderr, "Cannot save the register screenshot %s\n", qPrintable(reestrShot));
        }
        UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
        w->close();
    });
}
