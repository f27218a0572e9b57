// A fuzz target of the viewer's layout: the input is the choices of a page of the page grammar
// (PageGrammar.h), which a viewer loads, lays out whole and paints, serving its pictures by their
// names (SizedPictures.h), then takes the steps the page names (zoom, fonts, width: ViewerSteps.h),
// laid out whole again after each. The page must be shown within KORDO_FUZZ_HANG_SECONDS (60 when
// not set) of the program's processor time, and the program must not stop making progress: else a
// watchdog aborts the window's thread, so that the fuzzer shows where it was.
// What is shown must begin with the page's beginning and hold its end or the line that says only
// the beginning is shown. In fuzz runs (built with libFuzzer), the window's thread must not be
// busy longer than KORDO_FUZZ_BLOCK_MS (100) of its own processor time at a stretch, in the lesser
// of two showings; replays check that only when it is set.
//
// The normal build makes it a program that reads each file named on its command line as one input
// (FuzzReplay.cpp); ctest gives it the seeds in grammar-seeds/. scripts/fuzz-page-grammar builds
// it with libFuzzer (clang) and runs it. html-page-grammar-run --write-choices FILE writes the page
// of an input.

#include "platform/html/HtmlViewer.h"
#include "tests/platform/html/BlockWatch.h"
#include "tests/platform/html/PageGrammar.h"
#include "tests/platform/html/ProcessorUse.h"
#include "tests/platform/html/SizedPictures.h"
#include "tests/platform/html/ViewerSteps.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include <pthread.h>

using namespace KordoTest;

namespace {

// Pages of up to 1 MiB characters: each loads in about a second at most.
constexpr qsizetype kMaxChars = 1 << 20;

int fromEnvironment(const char* name, int otherwise) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : otherwise;
}

// Aborts the thread that made it when, armed, the program has taken more than its time of
// processor time, or has made no progress (no thread of it ran or waited for a processor half the
// time) for kStillSeconds: a busy machine makes a page slow, not a hang.
class Watchdog {
public:
    explicit Watchdog(int seconds) : seconds_(seconds), watched_(pthread_self()) {
        std::thread([this] { watch(); }).detach();
    }
    void arm() {
        ++arming_;
        armed_ = true;
    }
    void disarm() { armed_ = false; }

private:
    static constexpr int kStillSeconds = 20;
    [[noreturn]] void abortWatched(const char* why) {
        std::fprintf(stderr, "%s: a hang\n", why);
        // On the window's thread, so that the fuzzer's report shows where it was.
        pthread_kill(watched_, SIGABRT);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    void watch() {
        const qint64 pid = QCoreApplication::applicationPid();
        int seen = -1;
        double startMs = 0;
        ProcessorUse windowStart;
        auto windowStartedAt = std::chrono::steady_clock::now();
        for (;; std::this_thread::sleep_for(std::chrono::milliseconds(250))) {
            if (!armed_)
                continue;
            const auto now = std::chrono::steady_clock::now();
            if (const int arming = arming_; arming != seen) {
                seen = arming;
                windowStart = ReadProcessorUse(pid);
                startMs = windowStart.cpuMs;
                windowStartedAt = now;
                continue;
            }
            const ProcessorUse use = ReadProcessorUse(pid);
            if (use.cpuMs - startMs > seconds_ * 1000.0) {
                char why[80];
                std::snprintf(why, sizeof why, "the page was not shown within %d s of processor time",
                              seconds_);
                abortWatched(why);
            }
            const auto windowMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - windowStartedAt).count();
            if (windowMs >= kStillSeconds * 1000) {
                if (!KeptWorking(windowStart, use, windowMs))
                    abortWatched("no progress in 20 s");
                windowStart = use;
                windowStartedAt = now;
            }
        }
    }

    const int seconds_;
    const pthread_t watched_;
    std::atomic_int arming_{0};
    std::atomic_bool armed_{false};
};

struct Showing {
    Showing()
        : app(argc, argv), watchdog(fromEnvironment("KORDO_FUZZ_HANG_SECONDS", 60)),
#ifdef KORDO_LIBFUZZER
          blockLimitMs(fromEnvironment("KORDO_FUZZ_BLOCK_MS", 100))
#else
          blockLimitMs(fromEnvironment("KORDO_FUZZ_BLOCK_MS", 0))
#endif
    {
        viewer.resize(800, 600);
        viewer.setImageRequestHandler(SizedPicture);
        viewer.show();
        stepper.emplace(viewer, &blocks);
        // The first page sets the program up: it is not measured.
        show(QStringLiteral("<p>a b</p>"));
    }

    // The page's plain text as shown, and the longest block of the window's thread.
    QString show(const QString& html) {
        MakeSizedPictures(html);
        const QStringList steps = StepsOfPage(html);
        if (std::exchange(stepsTaken, !steps.isEmpty()))
            stepper->reset();
        watchdog.arm();
        blocks.start();
        viewer.loadFromString(html);
        viewer.waitForLoaded();
        viewer.document()->documentLayout()->documentSize();
        // The paint is an event of its own in the program, as each step.
        blocks.backInTheLoop();
        viewer.grab();
        for (const QString& step : steps)
            stepper->takeAndLayOut(step);
        longestBlockMs = blocks.stop();
        watchdog.disarm();
        return viewer.document()->toPlainText();
    }

    static inline int argc = 1;
    static inline char name[] = "html-page-grammar-fuzz";
    static inline char* argv[] = {name, nullptr};
    QApplication app;
    platform::html::HtmlViewer viewer;
    Watchdog watchdog;
    BlockWatch blocks;
    std::optional<ViewerSteps> stepper; // made once the viewer has its size
    bool stepsTaken = false;            // by the page before
    const int blockLimitMs;
    double longestBlockMs = 0;
};

[[noreturn]] void fail(const char* what, const GrammarPage& page, const QString& shown) {
    std::fprintf(stderr, "%s\npage of %lld characters (%s), shown: %s ... %s\n", what,
                 static_cast<long long>(page.html.size()), qPrintable(ClassNames(page.classes)),
                 qPrintable(shown.left(200)), qPrintable(shown.right(200)));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the viewer's threads end with the program.
    static Showing* const showing = new Showing;
    const GrammarPage page =
        WritePage(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), kMaxChars);
    const QString shown = showing->show(page.html);
    if (!ShowsItsBeginning(shown))
        fail("the page's beginning is not shown", page, shown);
    if (!ShowsItsEndOrSaysItIsCut(shown))
        fail("neither the page's end nor the line that says it is cut is shown", page, shown);
    if (showing->blockLimitMs > 0 && showing->longestBlockMs > showing->blockLimitMs) {
        // Shown again, the lesser block counting: a busy machine shares the processor's core and
        // caches with the window's thread, which then takes longer for the same work once, not twice.
        const double firstMs = showing->longestBlockMs;
        showing->show(page.html);
        if (showing->longestBlockMs <= showing->blockLimitMs)
            return 0;
        std::fprintf(stderr, "the window's thread was busy %.1f ms and %.1f ms at a stretch\n", firstMs,
                     showing->longestBlockMs);
        fail("a block over the limit", page, shown);
    }
    return 0;
}
