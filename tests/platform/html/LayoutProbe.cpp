// Shows pages in a viewer, one after the other, each laid out whole and painted:
//   html-layout-probe [--blocks] [--height] [--pictures] [--width PIXELS] [--resize PIXELS]
//                     [--font-size POINTS] [--font-size-after POINTS] [--then STEP]... FILE
// FILE holds the pages in UTF-8, each ended by a line of one form feed. For each page shown, the
// probe prints one line: its plain text, with its line breaks as blanks; with --blocks, first the
// longest time the window's thread spent on its own processor between two ticks of a timer that
// ticks every millisecond while the page loads (in ms) and a tab. The viewer is 800 pixels wide,
// or --width; with --resize, once a page is laid out the viewer takes that width and the page is
// laid out again, the blocks of that layout counted too. With --pictures the viewer's owner serves
// an image named "WxH" or "WxH.png" with a picture of W by H pixels (see SizedPictures.h), made
// before the page loads when the page names it with ".png". --font-size sets the viewer's font's
// size; with --font-size-after, once a page is laid out the viewer's font takes that size, and the
// page is loaded and laid out again (the blocks counted too). Each --then STEP (ViewerSteps.h), and
// then each step the page names in the comment it begins with, is taken in turn once a page is laid
// out, each laid out again to its end after it (the blocks counted too; the viewer goes back to its
// width and fonts before the next page). With --height, the height of the document laid out
// follows the blocks, with a tab. A page whose layout never ends leaves
// the probe running, so that the test that runs it sees it and stops it: the test fails rather
// than hangs.

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LayoutPacer.h"
#include "tests/platform/html/BlockWatch.h"
#include "tests/platform/html/SizedPictures.h"
#include "tests/platform/html/ViewerSteps.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::html::DocumentThreadsGuard documentThreads;
    bool blocks = false, pictures = false, height = false;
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
    if (next + 1 != argc || width <= 0 || resizeTo < 0) {
        std::fprintf(stderr,
                     "usage: html-layout-probe [--blocks] [--height] [--pictures] [--width PIXELS] "
                     "[--resize PIXELS] [--font-size POINTS] [--font-size-after POINTS] [--then STEP]... "
                     "FILE\n");
        return 2;
    }
    const char* const name = argv[next];
    QFile file(QString::fromLocal8Bit(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", name);
        return 2;
    }
    const QStringList pages = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\f\n"));

    platform::html::HtmlViewer viewer;
    viewer.resize(width, 600);
    if (pictures)
        viewer.setImageRequestHandler(KordoTest::SizedPicture);
    viewer.setDefaultFont(QString(), fontPoints);
    viewer.show();
    KordoTest::BlockWatch watch;
    const int pointsBefore = viewer.document()->defaultFont().pointSize();
    KordoTest::ViewerSteps stepper(viewer);
    for (qsizetype i = 0; i + 1 < pages.size(); ++i) {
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
        viewer.grab();
        if (resizeTo > 0) {
            viewer.resize(resizeTo, 600);
            // Laid out again in steps, down to its end.
            QAbstractTextDocumentLayout* const layout = viewer.document()->documentLayout();
            while (platform::html::LayoutPacer::laidOutTo(layout) < viewer.document()->characterCount())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            layout->documentSize();
            viewer.grab();
            viewer.resize(width, 600);
        }
        if (fontPointsAfter > 0) {
            viewer.setDefaultFont(QString(), fontPointsAfter);
            if (!viewer.waitForLoaded()) {
                std::fprintf(stderr, "page %lld: the load did not end\n", static_cast<long long>(i));
                return 1;
            }
            viewer.document()->documentLayout()->documentSize();
            viewer.grab();
        }
        for (const QString& step : pageSteps)
            if (!stepper.takeAndLayOut(step)) {
                std::fprintf(stderr, "page %lld: step %s not taken, or its load did not end\n",
                             static_cast<long long>(i), step.toLocal8Bit().constData());
                return step.contains(u':') ? 1 : 2;
            }
        const double longestBlock = watch.stop();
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
