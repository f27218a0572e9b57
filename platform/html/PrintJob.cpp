#include "platform/html/PrintJob.h"

#include "platform/html/DocumentThreads.h"
#include "platform/html/SheetLayout.h"
#include "platform/threads/HandOver.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <limits>

namespace platform::html {

// What a job shares with its work on the build thread.
struct PrintLink {
    std::atomic_bool stop{false};
    QPointer<PrintJob> job; // read and written on the window's thread only

    static void sheet(PrintJob& job, int index, double laidOut, const QPicture& picture) {
        job.sheetArrived(index, laidOut, picture);
    }
    static void ended(PrintJob& job, const QString& failure) {
        job.end(failure.isEmpty() ? PrintJob::Outcome::Made : PrintJob::Outcome::Failed, failure);
    }
};

namespace {

// Tells the job on the window's thread, unless it is gone.
template <typename Tell> void tellJob(const std::shared_ptr<PrintLink>& link, Tell tell) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), HandedOver([link, tell] {
                                  if (link->job)
                                      tell(*link->job);
                              }),
                              Qt::QueuedConnection);
}

// On the build thread: the job's whole work. Returns the reason of a failure; none when made or
// stopped (the job tells a stop itself).
QString printSheets(const std::shared_ptr<PrintLink>& link, const DocumentBuild& build,
                    const DocumentRequest& request, const QPageLayout& page, const PrintTarget& target) {
    const std::atomic_bool& stop = link->stop;
    // Its pictures are decoded here, off the window's thread.
    BuiltDocument built = build(request, stop);
    std::unique_ptr<QTextDocument, void (*)(QTextDocument*)> document(
        built.document.release(), [](QTextDocument* gone) { DisposeLater(gone); });
    if (!document)
        return {}; // stopped
    SheetLayout sheets(*document, page, built.leastWidth);
    const bool every = target.sheets.isEmpty();
    if (!every) {
        // A range past the page's last sheet is told before a file or a printer is begun: nothing
        // to print is no print, not a blank one.
        for (int index = 0; index < target.sheets.firstPage(); ++index) {
            if (stop)
                return {};
            if (!sheets.has(index))
                return QStringLiteral("the page has %1 sheets, none of those asked for (%2)")
                    .arg(index)
                    .arg(target.sheets.toString());
        }
    }

    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QPdfWriter> pdf;
    QPagedPaintDevice* device = target.device.get();
    if (!target.pdfPath.isEmpty()) {
        // Written beside the file it replaces and renamed over it once whole: a print that fails (on
        // a full disk, say) or is stopped leaves the file that was there.
        file = std::make_unique<QSaveFile>(target.pdfPath);
        if (!file->open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1: %2").arg(target.pdfPath, file->errorString());
        pdf = std::make_unique<QPdfWriter>(file.get());
        pdf->setResolution(kPdfDpi);
        if (!pdf->setPageLayout(page))
            return QStringLiteral("the PDF writer does not take the page layout");
        device = pdf.get();
    }
    QPainter painter;
    if (device && !painter.begin(device))
        return QStringLiteral("the printer did not start");
    const double dpi = device ? device->logicalDpiY() : kSheetDpi;
    const int last = every ? std::numeric_limits<int>::max() : target.sheets.lastPage();
    int made = 0;
    for (int index = 0; index < last && sheets.has(index); ++index) {
        if (stop)
            return {};
        if (!every && !target.sheets.contains(index + 1))
            continue;
        QPicture picture;
        if (device) {
            if (made > 0 && !device->newPage())
                return QStringLiteral("the printer took no new sheet after %1").arg(made);
            sheets.paint(painter, index, dpi);
        } else {
            QPainter recording(&picture);
            sheets.paint(recording, index, kSheetDpi);
        }
        ++made;
        tellJob(link, [index, laidOut = sheets.laidOut(), picture](PrintJob& job) {
            PrintLink::sheet(job, index, laidOut, picture);
        });
    }
    if (painter.isActive() && !painter.end())
        return QStringLiteral("the printer did not end the print");
    // The last of the file is written as it is closed, where QSaveFile misses a failure.
    if (file && (!file->flush() || file->error() != QFileDevice::NoError)) {
        const QString reason = file->errorString();
        file->cancelWriting();
        return QStringLiteral("the PDF file was not written: %1: %2").arg(target.pdfPath, reason);
    }
    if (file && !file->commit())
        return QStringLiteral("the PDF file was not written: %1: %2")
            .arg(target.pdfPath, file->errorString());
    return {};
}

} // namespace

// The key under which Qt's print engines keep the options a CUPS printer is sent: pairs of a name
// and its value. It is not in Qt's public headers; its value has stood since Qt 5.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QPageRanges SheetsAsked(QPrinter::PrintRange range, const QPageRanges& pages,
                        const QStringList& cupsOptions) {
    if (range != QPrinter::PageRange)
        return {};
    // The dialog's "Pages" of a CUPS printer go to CUPS too, which then takes them from what it is
    // sent: the sheets are sent whole, or they would be taken twice.
    for (qsizetype i = 0; i + 1 < cupsOptions.size(); i += 2)
        if (cupsOptions[i] == QLatin1String("page-ranges"))
            return {};
    return pages;
}

QPageRanges SheetsAskedOf(QPrinter& printer) {
    return SheetsAsked(printer.printRange(), printer.pageRanges(),
                       printer.printEngine()->property(kCupsOptions).toStringList());
}

PrintJob::PrintJob(DocumentBuild build, DocumentRequest request, const QPageLayout& page, PrintTarget target,
                   QObject* parent)
    : QObject(parent), page_(page), link_(std::make_shared<PrintLink>()) {
    link_->job = this;
    request.page.width = std::max(1.0, page.paintRect(QPageLayout::Point).width() * kSheetDpi / 72);
    request.withinLoadCall = false;
    request.pictures = AskedOnWindowThread(std::move(request.pictures),
                                           std::shared_ptr<const std::atomic_bool>(link_, &link_->stop));
    if (DocumentThreadsEnding()) {
        QMetaObject::invokeMethod(
            this, [this] { end(Outcome::Failed, QStringLiteral("the program is ending")); },
            Qt::QueuedConnection);
        return;
    }
    RunOnBuildThread([link = link_, build = std::move(build), request = std::move(request), page,
                      target = std::move(target)] {
        const QString failure = printSheets(link, build, request, page, target);
        tellJob(link, [failure](PrintJob& job) { PrintLink::ended(job, failure); });
    });
}

PrintJob::~PrintJob() {
    link_->stop = true;
    link_->job = nullptr;
}

void PrintJob::stop() {
    link_->stop = true;
    end(Outcome::Stopped, QStringLiteral("the print was stopped"));
}

void PrintJob::sheetArrived(int index, double laidOut, const QPicture& picture) {
    if (outcome_ != Outcome::Running)
        return;
    ++sheets_;
    lastSheet_ = index + 1;
    emit sheetMade(index, laidOut, picture);
}

void PrintJob::end(Outcome outcome, const QString& error) {
    if (outcome_ != Outcome::Running)
        return;
    outcome_ = outcome;
    error_ = error;
    emit finished();
}

} // namespace platform::html
