#include "platform/html/HtmlViewer.h"

#include "platform/html/PrintJob.h"
#include "platform/html/PrintPreview.h"
#include "platform/html/ViewerDocument.h"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace platform::html {

namespace {

// Room left for the window manager's frame around the dialog.
constexpr int FrameAllowance = 24;

// A print to a file shows its progress once it has taken this long.
constexpr int kProgressAfterMs = 500;

// Fits the preview once, as it is shown: by then it has the size it opens at on its own (its
// first pages laid out), and it is placed over its parent after the fit.
class FitWhenShown : public QObject {
public:
    FitWhenShown(QDialog& preview, int availableWidth) : QObject(&preview), availableWidth_(availableWidth) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* preview = static_cast<QDialog*>(watched);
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

void FitPrintPreview(QDialog& preview, int availableWidth) {
    preview.installEventFilter(new FitWhenShown(preview, availableWidth));
}

DocumentRequest HtmlViewer::printRequest() const {
    // The page as it was loaded, built as the viewer builds it; its pictures asked of the owner as
    // long as the viewer exists.
    DocumentRequest request{source_};
    request.defaultFont = document()->defaultFont();
    request.defaultStyleSheet = document()->defaultStyleSheet();
    request.page.textOption = document()->defaultTextOption();
    request.pictures = [self = QPointer<const HtmlViewer>(this)](const QString& name) {
        return self ? self->pictureOf(name) : QByteArray();
    };
    // Each print of the page holds what its first found under the wall: the preview and the sheets
    // printed are the same.
    request.wallMemory = printWalls_;
    return request;
}

bool HtmlViewer::printWithPreview(QWidget* dialogParent) {
    if (!waitForLoaded() || print_)
        return false;
    PrintPreview preview(BuildPrintedDocument, printRequest(),
                         std::make_shared<QPrinter>(QPrinter::HighResolution),
                         dialogParent ? dialogParent : this);
    FitPrintPreview(preview);
    const QPointer<HtmlViewer> self(this);
    connect(&preview, &PrintPreview::sheetsChanged, this,
            [this, &preview] { emit printProgress(preview.sheetsShown()); });
    print_ = &preview;
    preview.exec();
    if (self)
        print_ = nullptr;
    return preview.printed();
}

bool HtmlViewer::printToPdf(const QString& path, QString* error, const QPageRanges& sheets) {
    if (!waitForLoaded())
        return failWith(error, QStringLiteral("the viewer was closed while the document loaded"));
    if (print_)
        return failWith(error, QStringLiteral("a print is being made"));
    // Laid out on the pages a PDF printer has, asked of the print system once (a printer made
    // asks it for its printers each time).
    static const QPageLayout page = QPrinter(QPrinter::HighResolution).pageLayout();
    PrintJob job(BuildPrintedDocument, printRequest(), page, PrintTarget{path, {}, sheets});
    QEventLoop loop;
    connect(&job, &PrintJob::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(&job, &PrintJob::sheetMade, this, [this, &job] { emit printProgress(job.sheets()); });
    // A long print shows how far it has got, and can be stopped, in a window of the viewer's.
    std::unique_ptr<QProgressDialog> progress;
    if (isVisible()) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Печать в файл PDF…"),
                                                     QStringLiteral("Остановить"), 0, 1000, this);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(kProgressAfterMs);
        connect(progress.get(), &QProgressDialog::canceled, &job, &PrintJob::stop);
        connect(&job, &PrintJob::sheetMade, progress.get(), [&progress](int index, double laidOut) {
            progress->setLabelText(QStringLiteral("Печать в файл PDF: лист %1").arg(index + 1));
            progress->setValue(std::min(999, int(laidOut * 1000)));
        });
    }
    const QPointer<HtmlViewer> self(this);
    print_ = &job;
    loop.exec();
    if (!self) {
        job.stop();
        return failWith(error, QStringLiteral("the viewer was closed while the document printed"));
    }
    print_ = nullptr;
    progress.reset();
    switch (job.outcome()) {
    case PrintJob::Outcome::Made:
        return true;
    case PrintJob::Outcome::Running:
        job.stop();
        return failWith(error, QStringLiteral("the print did not end"));
    default:
        return failWith(error, job.error());
    }
}

void HtmlViewer::stopPrinting() {
    if (auto* job = qobject_cast<PrintJob*>(print_.data()))
        job->stop();
    else if (auto* preview = qobject_cast<PrintPreview*>(print_.data()))
        preview->stop();
}

} // namespace platform::html
