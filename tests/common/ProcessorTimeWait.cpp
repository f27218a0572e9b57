/*
 * Waits in slices for work to end and judges the wait by processor time. WaitWithinProcessorTime
 * compares readings of ProcessProcessorMs after each unfinished slice, against a total budget and
 * against a minimum share per window. HoldsWithin builds such a slice from an event loop and a
 * polled condition.
 */
#include "tests/common/ProcessorTimeWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <cmath>
#include <ctime>
#include <string>

namespace KordoTest {

namespace {

constexpr int kConditionCheckMs = 20;

std::string seconds(qint64 ms) {
    return QString::number(double(ms) / 1000.0, 'f', 1).toStdString() + " s";
}

// Whole ms, rounded up: a figure just over a bound reads over it.
qint64 wholeMs(double ms) {
    return qint64(std::ceil(ms));
}

} // namespace

// Gives -1 when the clock cannot be read, a value no real reading has.
double ProcessProcessorMs() {
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
        return -1;
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

testing::AssertionResult WaitWithinProcessorTime(const std::function<bool(int sliceMs)>& waitSlice,
                                                 const ProcessorTimeLimits& limits) {
    const double mostMs = limits.mostProcessorMs * kSanitizerSlowdown;
    const double start = ProcessProcessorMs();
    if (start < 0)
        return testing::AssertionFailure() << "the process's processor time cannot be read";
    QElapsedTimer wall, window;
    wall.start();
    window.start();
    double windowStart = start;
    // The slice comes before the checks, so work that ends within it succeeds even if it has just
    // passed the budget.
    while (!waitSlice(limits.sliceMs)) {
        const double now = ProcessProcessorMs();
        if (now - start > mostMs)
            return testing::AssertionFailure()
                   << "over budget: " << wholeMs(now - start) << " ms of processor time (budget "
                   << wholeMs(mostMs) << " ms) in " << seconds(wall.elapsed()) << ", and still not done";
        const qint64 windowMs = window.elapsed();
        if (windowMs >= limits.stillWindowMs) {
            // Uses the measured window, which can overrun its limit by a slice. With the defaults,
            // 30000 ms of wall time needs at least 900 ms of processor time.
            if (now - windowStart < limits.leastWorkShare * double(windowMs))
                return testing::AssertionFailure()
                       << "no progress for " << seconds(windowMs) << ": " << wholeMs(now - windowStart)
                       << " ms of processor time in it (" << wholeMs(now - start)
                       << " ms since the wait began " << seconds(wall.elapsed()) << " ago)";
            // Windows follow one another without overlap, so a stall that begins partway through
            // one may be noticed only at the end of the next.
            windowStart = now;
            window.restart();
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult HoldsWithin(const std::function<bool()>& condition, double mostProcessorMs) {
    const auto waitSlice = [&condition](int sliceMs) {
        if (condition())
            return true;
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (condition())
                loop.quit();
        });
        check.start(kConditionCheckMs);
        // The loop is the context object, so a timer still pending when the condition ends the
        // loop early dies with it.
        QTimer::singleShot(sliceMs, &loop, &QEventLoop::quit);
        loop.exec();
        // Asked again because either timer may have ended the loop.
        return condition();
    };
    return WaitWithinProcessorTime(waitSlice, {.mostProcessorMs = mostProcessorMs});
}

} // namespace KordoTest
