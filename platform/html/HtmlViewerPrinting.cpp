#include "platform/html/HtmlViewer.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace platform::html {

namespace {

// Room left for the window manager's frame around the dialog.
constexpr int FrameAllowance = 24;

// Fits the preview once, as it is shown: by then it has the size it opens at on its own (its
// first pages laid out), and it is placed over its parent after the fit.
class FitWhenShown : public QObject {
public:
    FitWhenShown(QPrintPreviewDialog& preview, int availableWidth)
        : QObject(&preview), availableWidth_(availableWidth) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* preview = static_cast<QPrintPreviewDialog*>(watched);
        preview->removeEventFilter(this);
        deleteLater();
        auto* bar = preview->findChild<QToolBar*>();
        if (!bar)
            return false;
        const QScreen* screen = preview->screen(); // the primary one when Qt knows no other
        const int room = (availableWidth_ > 0 ? availableWidth_
                          : screen            ? screen->availableGeometry().width()
                                              : preview->width() + FrameAllowance) -
                         FrameAllowance;
        int needed = bar->sizeHint().width();
        if (const QLayout* layout = preview->layout())
            needed += layout->contentsMargins().left() + layout->contentsMargins().right();
        // The print button is the last button of the toolbar.
        const QList<QAction*> actions = bar->actions();
        const auto print =
            std::find_if(actions.crbegin(), actions.crend(), [](QAction* a) { return !a->isSeparator(); });
        if (needed > room && print != actions.crend() && actions.constFirst() != *print) {
            bar->insertAction(actions.constFirst(), *print); // moved there
            bar->insertSeparator(actions.constFirst());
        }
        preview->resize(qMin(qMax(preview->width(), needed), room), preview->height());
        return false;
    }

private:
    int availableWidth_; // 0: the width of the screen the preview shows on
};

} // namespace

void FitPrintPreview(QPrintPreviewDialog& preview, int availableWidth) {
    preview.installEventFilter(new FitWhenShown(preview, availableWidth));
}

bool HtmlViewer::printWithPreview(QWidget* dialogParent) {
    if (!waitForLoaded())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, dialogParent ? dialogParent : this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { document()->print(p); });
    FitPrintPreview(preview);
    return preview.exec() == QDialog::Accepted;
}

bool HtmlViewer::printToPdf(const QString& path, QString* error) {
    if (!waitForLoaded())
        return failWith(error, QStringLiteral("the viewer was closed while the document loaded"));
    // Written beside the file it replaces and renamed over it once whole: a print that fails (on a
    // full disk, say) leaves the file that was there. Laid out on the pages a PDF printer has.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failWith(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    const QPrinter printer(QPrinter::HighResolution);
    QPdfWriter pdf(&file);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    document()->print(&pdf);
    if (!file.commit())
        return failWith(error,
                        QStringLiteral("the PDF file was not written: %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace platform::html
