/*
 * Reads the picture settings from the environment once, while the program starts, and leaves the
 * work to a timer that fires in the message loop. The timer saves the main window, then the
 * document viewer, then the register, goods card and rate pictures asked for, and finally closes
 * the window. A document still loading delays the steps after the first picture, but only up to a
 * fixed wait. A picture that cannot be saved is reported on stderr and the run goes on to its
 * close.
 */
#include "app/ScreenshotMode.h"

#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "platform/html/HtmlViewer.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/rates/CalcPayRates.h"
#include "tariff/rates/SelLgota.h"
#include "tariff/ui/dialogs/TfrmSelLgota.h"
#include "tariff/ui/dialogs/TfrmSelRate.h"
#include "tariff/ui/goodscard/TfrmGoodInfo.h"
#include "tariff/ui/register/TfrmReestrTC.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// How long a picture waits for a long document or answer to load.
constexpr int LoadWaitMs = 60000;

// Handles pending events first, so that a window just shown is laid out and painted before it is
// grabbed. A null widget is reported like a failed write, and the caller carries on.
void save(QWidget* w, const QString& file) {
    QApplication::processEvents();
    if (!w || !w->grab().save(file, "PNG"))
        std::fprintf(stderr, "Cannot save the screenshot %s\n", qPrintable(file));
}

// The goods card on a node, the card with its code list, and the privilege dialog over the
// privileges of payment 20 that the card's refill found.
void SaveGoodInfoPictures(TfrmKordo& frm, const QString& code, const QString& codies,
                          const QString& lgotaCode, const QString& cardShot, const QString& codiesShot,
                          const QString& lgotaShot) {
    // The hook takes no code, so the search in the tree has to come first; when it finds nothing,
    // the hook is not called.
    if (!frm.Tree.FindKodTNVED10FromTree(code, false) || !frm.hooks.GoodInfo) {
        std::fprintf(stderr, "No goods card for %s\n", qPrintable(code));
        return;
    }
    frm.hooks.GoodInfo();
    // The card is looked up among the main window's children. If none is there, save reports it
    // and the check below ends the function.
    auto* card = frm.findChild<TfrmGoodInfo*>();
    save(card, cardShot);
    if (!card)
        return;
    card->findChild<QPushButton*>(QStringLiteral("btnCodies"))->click();
    // The codes go one to a line, so "0101,0102" becomes two lines. The replacement works on a
    // copy, because codies is const and replace changes its string in place.
    card->findChild<QPlainTextEdit*>(QStringLiteral("mmCodes"))
        ->setPlainText(QString(codies).replace(QLatin1Char(','), QLatin1Char('\n')));
    save(card, codiesShot);
    if (!lgotaCode.isEmpty()) {
        // The refill is started by calling edKodEnter directly once the new code is in the field.
        card->findChild<QLineEdit*>(QStringLiteral("edKod"))->setText(lgotaCode);
        card->edKodEnter();
    }
    TfrmSelLgota lgota(&frm);
    // Filled after the card's refill, because the grid shows what that refill found.
    lgota.FillGridLgota(SelLgota::FillGridLgota(CustType::Pay20));
    lgota.show();
    save(&lgota, lgotaShot);
}

// The rate-choice dialog over the import-duty rows that match the code on the calculation date.
void SaveRatePicture(TfrmKordo& frm, const QString& code, const QString& rateShot) {
    double rate = 0, lRate = 0, ekoRate = 0;
    bool ztl = false, zero = false;
    QString ekoEdIzm;
    int kind = 0;
    // The values handed back through the last arguments are not read here; the dialog is built
    // from the request made after this call.
    CalcPay::GetRate20(code, SysUtils::DateToStr(CustVars::DateOfCalc), QString(), CustType::rksDefault, 0,
                       false, QStringLiteral("1"), rate, lRate, ztl, ekoRate, ekoEdIzm, kind, zero);
    TfrmSelRate dlg(CalcPay::MakeRateChoiceRequest(QStringLiteral("20"), code, QStringLiteral("1")), &frm);
    // show returns at once, where a modal exec would hold the program before the picture is taken.
    dlg.show();
    save(&dlg, rateShot);
}

} // namespace

void InstallScreenshotMode(TfrmKordo& frm) {
    const QString screenshot = qEnvironmentVariable("KORDO_SCREENSHOT");
    if (screenshot.isEmpty())
        return;
    const QString document = qEnvironmentVariable("KORDO_SCREENSHOT_DOCUMENT");
    if (!document.isEmpty() && frm.hooks.ShowNodeFile)
        frm.hooks.ShowNodeFile(document, false);
    const QString reestrCode = qEnvironmentVariable("KORDO_SCREENSHOT_REESTR");
    const QString goodInfoCode = qEnvironmentVariable("KORDO_SCREENSHOT_GOODINFO");
    const QString codies = qEnvironmentVariable("KORDO_SCREENSHOT_CODIES");
    const QString rateCode = qEnvironmentVariable("KORDO_SCREENSHOT_RATE");
    const QString lgotaCode = qEnvironmentVariable("KORDO_SCREENSHOT_LGOTA");
    // How far down a document or a register answer is pictured, in pixels.
    bool yGiven = false;
    // Zero is a real position, so yGiven tells it from a missing or non-numeric value; those
    // become -1, which means no scrolling.
    const int viewerY = qEnvironmentVariableIntValue("KORDO_SCREENSHOT_VIEWER_Y", &yGiven);
    // The pictures after the first, taken once the document has loaded; then the window closes.
    const auto rest = [w = &frm, reestrCode, goodInfoCode, codies, rateCode, lgotaCode,
                       viewerY = yGiven ? viewerY : -1](const QString& besideShot) {
        if (!reestrCode.isEmpty()) {
            const QString reestrShot = besideShot + QStringLiteral("-reestr.png");
            if (!TfrmReestrTC::SaveAnswerPicture(w, reestrCode, reestrShot, viewerY))
                std::fprintf(stderr, "Cannot save the register screenshot %s\n", qPrintable(reestrShot));
        }
        if (!goodInfoCode.isEmpty())
            SaveGoodInfoPictures(
                *w, goodInfoCode, codies, lgotaCode, besideShot + QStringLiteral("-goodinfo.png"),
                besideShot + QStringLiteral("-codies.png"), besideShot + QStringLiteral("-lgota.png"));
        if (!rateCode.isEmpty())
            SaveRatePicture(*w, rateCode, besideShot + QStringLiteral("-rate.png"));
        // Has to be set before close, so that the window closes without asking.
        UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
        w->close();
    };
    // With the window as context, the timer's work is dropped if the window is destroyed first.
    QTimer::singleShot(1500, &frm, [w = &frm, screenshot, document, rest, viewerY = yGiven ? viewerY : -1] {
        if (!w->grab().save(screenshot, "PNG"))
            std::fprintf(stderr, "Cannot save the screenshot %s\n", qPrintable(screenshot));
        QString besideShot = screenshot;
        // The other pictures are named beside the first: "a.png" and plain "a" both give
        // "a-viewer.png".
        if (besideShot.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            besideShot.chop(4);
        // Without a document both pointers stay null, and the branch below goes on without
        // waiting.
        QWidget* view = document.isEmpty() ? nullptr : w->findChild<QWidget*>(QStringLiteral("frmDocView"));
        auto* viewer = view ? view->findChild<platform::html::HtmlViewer*>() : nullptr;
        const auto pictureDocument = [view, viewer, document, besideShot, viewerY] {
            if (document.isEmpty())
                return;
            if (viewer && viewerY >= 0)
                viewer->setVerticalPosition(viewerY);
            const QString viewerShot = besideShot + QStringLiteral("-viewer.png");
            if (!view || !view->grab().save(viewerShot, "PNG"))
                std::fprintf(stderr, "Cannot save the viewer screenshot %s\n", qPrintable(viewerShot));
        };
        if (!viewer || !viewer->isLoading()) {
            pictureDocument();
            rest(besideShot);
            return;
        }
        // A long document is pictured once it has loaded, or once the wait is over. The wait is no
        // loop of its own: a close asked for meanwhile goes on at once.
        auto done = std::make_shared<bool>(false);
        // Both the loaded signal and the timeout call this, each through its own copy, so the flag
        // is shared. The first call gets false from exchange and does the work; a later one gets
        // true and returns, so the pictures are not taken twice.
        const auto goOn = [done, pictureDocument, rest, besideShot] {
            if (std::exchange(*done, true))
                return;
            pictureDocument();
            rest(besideShot);
        };
        QObject::connect(viewer, &platform::html::HtmlViewer::loaded, w, goOn, Qt::SingleShotConnection);
        QTimer::singleShot(LoadWaitMs, w, goOn);
    });
}
