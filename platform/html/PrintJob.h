#pragma once
// A page printed off the window's thread: its document built anew from the page's text, as the
// viewer built the one it shows (the same stages, its cuts and the line that says how much is
// shown included), for the width of a sheet, then laid out on sheets (SheetLayout.h) and painted
// a sheet at a time on the build thread (DocumentThreads.h). The sheets go to a PDF file, written
// through a temporary file and a rename, to a printer, or as pictures to the window's thread (a
// preview shows them as they come). The window's thread only starts the job, hears of each sheet
// and of the end, and may stop it: the stop is checked between two sheets and between the build's
// stages, and the job tells of no further sheet once stopped. A print that cannot be made ends
// with the reason, never as made.

#include "platform/html/PagePipeline.h"

#include <QObject>
#include <QPageLayout>
#include <QPageRanges>
#include <QPicture>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace platform::html {

// Where a job's sheets go.
struct PrintTarget {
    QString pdfPath; // a PDF file, when set
    // A device to paint on (a printer), when set; painted on the build thread only, until the job
    // tells its end.
    std::shared_ptr<QPagedPaintDevice> device;
    // Neither: each sheet a picture (sheetMade), its origin at the top left corner of the sheet's
    // body, at kSheetDpi (SheetLayout.h) pixels an inch.
    // The sheets made, numbered from 1 (a print dialog's "pages from … to"); every sheet when empty.
    // The layout goes down only to the last of them; a range that holds no sheet of the page is a
    // failure, never an empty print.
    QPageRanges sheets = {};
};

// The sheets a print dialog asked printer for: its range of pages, or every sheet (also when the
// print system takes the pages itself: CUPS's "page-ranges" among the options it is sent, pairs of
// a name and its value).
QPageRanges SheetsAskedOf(QPrinter& printer);
QPageRanges SheetsAsked(QPrinter::PrintRange range, const QPageRanges& pages, const QStringList& cupsOptions);

// How a job builds the document it prints, on the build thread (BuildPrintedDocument of
// ViewerDocument.h): no document once stop is set.
using DocumentBuild =
    std::function<BuiltDocument(const DocumentRequest& request, const std::atomic_bool& stop)>;

// The dots an inch a PDF is painted at.
inline constexpr int kPdfDpi = 1200;

class PrintJob : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Running,
        Made,    // every sheet made
        Stopped, // stop() before the end
        Failed,  // see error()
    };

    // Starts at once: build builds request, the page's as the viewer builds it (its width is set to
    // a sheet's; its pictures are asked for on this, the window's, thread).
    PrintJob(DocumentBuild build, DocumentRequest request, const QPageLayout& page, PrintTarget target,
             QObject* parent = nullptr);
    ~PrintJob() override; // stops
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void stop();
    Outcome outcome() const { return outcome_; }
    QString error() const { return error_; }
    int sheets() const { return sheets_; }       // made so far
    int lastSheet() const { return lastSheet_; } // the number (from 1) of the last made; 0 before
    const QPageLayout& page() const { return page_; }

signals:
    // Sheet index (from 0) is made; laidOut: the part of the document laid out, 0 to 1. picture is
    // the sheet's when the job makes pictures, else empty.
    void sheetMade(int index, double laidOut, const QPicture& picture);
    void finished(); // made, stopped or failed: outcome() says which
                     // (stopped: told at once, from stop())

private:
    friend struct PrintLink;
    void sheetArrived(int index, double laidOut, const QPicture& picture);
    void end(Outcome outcome, const QString& error);

    QPageLayout page_;
    std::shared_ptr<struct PrintLink> link_; // what the build thread shares with the job
    Outcome outcome_ = Outcome::Running;
    QString error_;
    int sheets_ = 0;
    int lastSheet_ = 0;
};

} // namespace platform::html
