// Shows pages in a viewer, one after the other, each laid out whole and painted:
//   html-layout-probe [--blocks] [--height] [--pictures] [--width PIXELS] [--resize PIXELS]
//                     [--font-size POINTS] [--font-size-after POINTS] [--then STEP]... [--print]
//                     [--print-sheets N] FILE
// FILE holds the pages in UTF-8, each ended by a line of one form feed; the text after the last such
// line is a page too when it holds more than blanks (a page's own file), and a FILE without any
// page ends the probe with status 2. For each page shown, the
// probe prints one line: its plain text, with its line breaks as blanks; with --blocks, first the
// longest time the window's thread spent on its own processor between two ticks of a timer that
// ticks every millisecond while the page loads (in ms; the time its virtual processor stood still
// left out, see ProcessorStalls.h) and a tab. The viewer is 800 pixels wide,
// or --width; with --resize, once a page is laid out the viewer takes that width and the page is
// laid out again, then at its own width again, the blocks of both layouts counted too. With
// --pictures the viewer's owner serves an image named "WxH" or "WxH.png" with a picture of W by H
// pixels (see SizedPictures.h), made before the page loads when the page names it with ".png".
// --font-size sets the viewer's font's size; with --font-size-after, once a page is laid out the
// viewer's font takes that size, and the page is loaded and laid out again (the blocks counted
// too). Each --then STEP (ViewerSteps.h), and
// then each step the page names in the comment it begins with, is taken in turn once a page is laid
// out, each laid out again to its end after it (the blocks counted too; the viewer goes back to its
// width and fonts before the next page). With --height, the height of the document laid out
// follows the blocks, with a tab. With --print, once a page is laid out and its steps taken
// it is previewed (the viewer's preview, open until every sheet is shown), printed to a PDF file,
// and printed again and stopped after its first sheet, the blocks of all three counted too; the
// probe writes a line of figures to its standard error ("print: page N: longest block B ms; ...",
// B the longest block of the print alone), and ends with status 1
// when a print fails, makes no sheet, or its PDF has other sheets than the preview. With
// --print-sheets N, a page of more sheets is previewed to its sheet N, the preview then closed, and
// its first N sheets printed (the print's range of sheets; the rest of the page is not laid out on
// sheets): a page of thousands of sheets is checked in seconds, not in Qt's minutes of painting
// them all. A page whose
// layout never ends leaves
// the probe running, so that the test that runs it sees it and stops it: the test fails rather
// than hangs.

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/PrintJob.h"
#include "platform/html/PrintPreview.h"
#include "tests/platform/html/BlockWatch.h"
#include "tests/platform/html/SizedPictures.h"
#include "tests/platform/html/ViewerSteps.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

struct PrintFigures {
    int previewSheets = 0;
    qint64 firstSheetMs = -1; // from the preview's call to its first sheet shown
    qint64 previewMs = 0;     // to its last
    int pdfSheets = 0;
    bool bounded = false; // the page has more sheets than the probe printed
    qint64 pdfMs = 0;
    qint64 stopMs = -1;     // from the stop after the first sheet to the print's return
    double blockMs[3] = {}; // the longest block of the preview, of the PDF, of the print stopped
    double stalledMs = 0;   // left out of the three (ProcessorStalls.h)
    QString failure;
};

int pagesOfPdf(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = pdf.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "));
}

// The preview of what viewer shows, to its last sheet, then a print to PDF and one stopped, both into
// dir (made and removed by the caller: removing a PDF of thousands of sheets takes the system a
// while, and the print's blocks are not its).
PrintFigures printPage(platform::html::HtmlViewer& viewer, const QTemporaryDir& dir, int mostSheets) {
    using platform::html::PrintPreview;
    PrintFigures f;
    KordoTest::BlockWatch watch;
    QElapsedTimer clock;
    clock.start();
    watch.start();
    bool closing = false;
    // Watched from its signals, not from a loop of its own: a loop within a queued call would hold
    // back the calls queued meanwhile (the print's questions for pictures among them).
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<PrintPreview*>(QApplication::activeModalWidget());
        if (!preview) {
            f.failure = QStringLiteral("no preview");
            return;
        }
        const auto watch = [&f, &clock, &closing, preview, mostSheets] {
            if (f.firstSheetMs < 0 && preview->sheetsShown() > 0)
                f.firstSheetMs = clock.elapsed();
            if (closing)
                return;
            f.bounded = mostSheets > 0 && !preview->complete() && preview->sheetsShown() >= mostSheets;
            if (preview->complete() || !preview->job() || f.bounded) {
                closing = true;
                f.previewMs = clock.elapsed();
                f.previewSheets = preview->sheetsShown();
                if (!preview->complete() && !f.bounded)
                    f.failure = QStringLiteral("the preview ended at sheet %1").arg(f.previewSheets);
                QTimer::singleShot(0, preview, &PrintPreview::reject);
            }
        };
        QObject::connect(preview, &PrintPreview::sheetsChanged, preview, watch);
        watch();
    });
    viewer.printWithPreview();
    f.blockMs[0] = watch.stop();
    f.stalledMs += watch.stalledMs();
    if (!f.failure.isEmpty())
        return f;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    clock.restart();
    QString error;
    watch.start();
    const bool printed = viewer.printToPdf(
        path, &error,
        f.bounded ? QPageRanges::fromString(QStringLiteral("1-%1").arg(mostSheets)) : QPageRanges());
    f.blockMs[1] = watch.stop();
    f.stalledMs += watch.stalledMs();
    if (!printed) {
        f.failure = QStringLiteral("the PDF was not printed: ") + error;
        return f;
    }
    f.pdfMs = clock.elapsed();
    f.pdfSheets = pagesOfPdf(path);
    if (f.pdfSheets != (f.bounded ? mostSheets : f.previewSheets) || f.pdfSheets == 0) {
        f.failure =
            QStringLiteral("the PDF has %1 sheets, the preview %2").arg(f.pdfSheets).arg(f.previewSheets);
        return f;
    }
    QElapsedTimer sinceStop;
    const auto stopAtFirst =
        QObject::connect(&viewer, &platform::html::HtmlViewer::printProgress, &viewer, [&] {
            if (!sinceStop.isValid()) {
                sinceStop.start();
                viewer.stopPrinting();
            }
        });
    watch.start();
    const bool made = viewer.printToPdf(dir.filePath(QStringLiteral("stopped.pdf")), &error);
    f.blockMs[2] = watch.stop();
    f.stalledMs += watch.stalledMs();
    QObject::disconnect(stopAtFirst);
    if (sinceStop.isValid() && !made)
        f.stopMs = sinceStop.elapsed();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::html::DocumentThreadsGuard documentThreads;
    bool blocks = false, pictures = false, height = false, print = false;
    int printSheets = 0;
    QStringList steps;
    int width = 800, resizeTo = 0, fontPoints = 0, fontPointsAfter = 0;
    int next = 1;
    for (; next + 1 < argc; ++next) {
        if (std::strcmp(argv[next], "--blocks") == 0)
            blocks = true;
        else if (std::strcmp(argv[next], "--height") == 0)
            height = true;
        else if (std::strcmp(argv[next], "--then") == 0 && next + 2 < argc)
            steps << QString::fromLocal8Bit(argv[++next]);
        else if (std::strcmp(argv[next], "--pictures") == 0)
            pictures = true;
        else if (std::strcmp(argv[next], "--print") == 0)
            print = true;
        else if (std::strcmp(argv[next], "--print-sheets") == 0 && next + 2 < argc)
            printSheets = std::atoi(argv[++next]);
        else if (std::strcmp(argv[next], "--width") == 0 && next + 2 < argc)
            width = std::atoi(argv[++next]);
        else if (std::strcmp(argv[next], "--resize") == 0 && next + 2 < argc)
            resizeTo = std::atoi(argv[++next]);
        else if (std::strcmp(argv[next], "--font-size") == 0 && next + 2 < argc)
            fontPoints = std::atoi(argv[++next]);
        else if (std::strcmp(argv[next], "--font-size-after") == 0 && next + 2 < argc)
            fontPointsAfter = std::atoi(argv[++next]);
        else
            break;
    }
    if (next + 1 != argc || width <= 0 || resizeTo < 0 || printSheets < 0) {
        std::fprintf(stderr,
                     "usage: html-layout-probe [--blocks] [--height] [--pictures] [--width PIXELS] "
                     "[--resize PIXELS] [--font-size POINTS] [--font-size-after POINTS] [--then STEP]... "
                     "[--print] [--print-sheets N] FILE\n");
        return 2;
    }
    const char* const name = argv[next];
    QFile file(QString::fromLocal8Bit(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", name);
        return 2;
    }
    QStringList pages = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\f\n"));
    if (pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    if (pages.isEmpty()) {
        std::fprintf(stderr, "no page in %s\n", name);
        return 2;
    }

    platform::html::HtmlViewer viewer;
    viewer.resize(width, 600);
    if (pictures)
        viewer.setImageRequestHandler(KordoTest::SizedPicture);
    viewer.setDefaultFont(QString(), fontPoints);
    viewer.show();
    KordoTest::BlockWatch watch;
    const int pointsBefore = viewer.document()->defaultFont().pointSize();
    KordoTest::ViewerSteps stepper(viewer, &watch);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QStringList pageSteps = steps + KordoTest::StepsOfPage(pages[i]);
        if (!pageSteps.isEmpty())
            stepper.reset();
        if (fontPointsAfter > 0) {
            viewer.clearDocument();
            viewer.setDefaultFont(QString(), pointsBefore);
        }
        if (pictures)
            KordoTest::MakeSizedPictures(pages[i]);
        watch.start();
        viewer.loadFromString(pages[i]);
        if (!viewer.waitForLoaded()) {
            std::fprintf(stderr, "page %lld: the load did not end\n", static_cast<long long>(i));
            return 1;
        }
        viewer.document()->documentLayout()->documentSize();
        watch.backInTheLoop();
        viewer.grab();
        watch.backInTheLoop();
        if (resizeTo > 0) {
            // Laid out again in steps, down to its end, at that width and back at its own.
            for (const int w : {resizeTo, width}) {
                viewer.resize(w, 600);
                KordoTest::LayOutToEnd(viewer);
                watch.backInTheLoop();
                viewer.grab();
                watch.backInTheLoop();
            }
        }
        if (fontPointsAfter > 0) {
            viewer.setDefaultFont(QString(), fontPointsAfter);
            if (!viewer.waitForLoaded()) {
                std::fprintf(stderr, "page %lld: the load did not end\n", static_cast<long long>(i));
                return 1;
            }
            viewer.document()->documentLayout()->documentSize();
            watch.backInTheLoop();
            viewer.grab();
            watch.backInTheLoop();
        }
        for (const QString& step : pageSteps)
            if (!stepper.takeAndLayOut(step)) {
                std::fprintf(stderr, "page %lld: step %s not taken, or its load did not end\n",
                             static_cast<long long>(i), step.toLocal8Bit().constData());
                return step.contains(u':') ? 1 : 2;
            }
        // The load's and its steps' blocks; the print has figures of its own.
        const double longestBlock = watch.stop();
        if (watch.stalledMs() > 0)
            std::fprintf(stderr, "blocks: page %lld: processor stalls left out %.1f ms\n",
                         static_cast<long long>(i), watch.stalledMs());
        if (print) {
            const QTemporaryDir dir;
            const PrintFigures f = printPage(viewer, dir, printSheets);
            // Of the three: between them the probe reads the PDF it checks.
            const double printBlock = *std::max_element(std::begin(f.blockMs), std::end(f.blockMs));
            std::fprintf(
                stderr,
                "print: page %lld: longest block %.1f ms; %d sheets%s; preview: first sheet %lld ms, all "
                "%lld ms; PDF %lld ms; stop after the first sheet %lld ms; longest blocks: preview %.1f ms, "
                "PDF "
                "%.1f ms, stopped %.1f ms; processor stalls left out %.1f ms\n",
                static_cast<long long>(i), printBlock, f.previewSheets, f.bounded ? " of more" : "",
                static_cast<long long>(f.firstSheetMs), static_cast<long long>(f.previewMs),
                static_cast<long long>(f.pdfMs), static_cast<long long>(f.stopMs), f.blockMs[0], f.blockMs[1],
                f.blockMs[2], f.stalledMs);
            if (!f.failure.isEmpty()) {
                std::fprintf(stderr, "page %lld: %s\n", static_cast<long long>(i), qPrintable(f.failure));
                return 1;
            }
        }
        const double laidOutHeight = viewer.document()->documentLayout()->documentSize().height();
        QString text = viewer.document()->toPlainText();
        text.replace(u'\n', u' ')
            .replace(QChar::ParagraphSeparator, u' ')
            .replace(QChar::LineSeparator, u' ');
        if (blocks)
            std::printf("%.1f\t", longestBlock);
        if (height)
            std::printf("%.0f\t", laidOutHeight);
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}
