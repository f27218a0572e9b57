#pragma once
// Waits for this process's own work (a load built on another thread and laid out in steps on the
// window's, a condition some computation makes true) bounded by the processor time the process
// spends meanwhile, never by the wall clock: on a busy machine, or under ThreadSanitizer, the same
// work takes many times longer on the wall clock, not in processor time. The wait fails when the
// processor time passes its budget (work that runs on without end), or at once when the process
// makes no progress for a window of wall time (its threads sleep: a load that waits for nothing).

#include "platform/threads/SanitizerSlowdown.h"

#include <QtGlobal>

#include <functional>

#include <gtest/gtest.h>

namespace KordoTest {

struct ProcessorTimeLimits {
    // The most processor time of the process, all its threads, from the start of the wait; in a
    // ThreadSanitizer build, kSanitizerSlowdown times as much.
    double mostProcessorMs = 30'000;
    // The process makes no progress when, over a window this long, its processor time grows by
    // less than leastWorkShare of it: the wait's own polling takes some thousandths of the window,
    // a thread at work on a machine at load 50 with 8 processors at least a sixth.
    qint64 stillWindowMs = 30'000;
    double leastWorkShare = 0.03;
    // The wall time of each wait between two readings.
    int sliceMs = 200;
};

using platform::kSanitizerSlowdown;

// The processor time of this process so far, all its threads, ended ones too, in ms.
double ProcessProcessorMs();

// Calls waitSlice(limits.sliceMs), which waits at most that long (running the event loop) and tells
// whether the work has ended, until it has. Fails, saying which, when the processor time passes the
// budget or a window passes without progress.
testing::AssertionResult WaitWithinProcessorTime(const std::function<bool(int sliceMs)>& waitSlice,
                                                 const ProcessorTimeLimits& limits);

// Runs the event loop until condition() holds (asked every 20 ms).
testing::AssertionResult HoldsWithin(const std::function<bool()>& condition, double mostProcessorMs);

// Until the viewer's load ends: anything with the HTML viewer's waitForLoaded(int timeoutMs).
template <class Viewer> testing::AssertionResult LoadEndsWithin(Viewer& viewer, double mostProcessorMs) {
    return WaitWithinProcessorTime([&viewer](int sliceMs) { return viewer.waitForLoaded(sliceMs); },
                                   {.mostProcessorMs = mostProcessorMs});
}

} // namespace KordoTest
