// Waits bounded by the process's processor time: slow work is waited for, work that runs on past
// its budget or stops making progress fails, and says which.

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/TestApp.h"

#include <QThread>
#include <QTimer>

#include <string>

#include <gtest/gtest.h>

using namespace KordoTest;

namespace {

// Works for ms of the process's processor time, however long that takes on the wall clock.
void spin(double ms) {
    const double until = ProcessProcessorMs() + ms;
    while (ProcessProcessorMs() < until) {
    }
}

// What a stand-in load does in one slice of the wait.
enum class Slice { Sleep, Spin, SpinALittle };

struct StandIn {
    const char* name;
    Slice first;       // in the slices before the switch
    int switchAt;      // the slice from which on it does then
    Slice then;        // in the slices from then on
    int endsAfter;     // the slices it takes to end; 0: never
    double budgetMs;   // of processor time
    qint64 windowMs;   // of the test for progress
    const char* fails; // how the wait fails; nullptr: it does not
    int mostSlices;    // the most slices the wait may take to end (or fail)
};

} // namespace

TEST(ProcessorTimeWait, TellsSlowWorkFromRunawayAndStillWork) {
    constexpr int sliceMs = 50;
    // A slice of SpinALittle works 20 ms and sleeps 30: its 16 slices take more wall time than the
    // budget. On a busy machine its sleeps end late; a window of 2 s still holds some of its work.
    const StandIn cases[] = {
        {"ends at once", Slice::Sleep, 0, Slice::Sleep, 1, 1000, 1000, nullptr, 1},
        {"sleeps, then ends", Slice::Sleep, 0, Slice::Sleep, 5, 1000, 1000, nullptr, 5},
        {"works slowly, past the budget in wall time", Slice::SpinALittle, 0, Slice::SpinALittle, 16, 500,
         2000, nullptr, 16},
        {"sleeps", Slice::Sleep, 0, Slice::Sleep, 0, 60'000, 500, "no progress for ", 500 / sliceMs + 2},
        {"works, then sleeps", Slice::Spin, 4, Slice::Sleep, 0, 60'000, 500, "no progress for ",
         4 + 2 * 500 / sliceMs + 2},
        {"works without end", Slice::Spin, 0, Slice::Spin, 0, 300, 60'000,
         "over budget: ", int(300 * kSanitizerSlowdown) / sliceMs + 2},
    };
    for (const StandIn& c : cases) {
        SCOPED_TRACE(c.name);
        int slices = 0;
        const auto waitSlice = [&](int ms) {
            const Slice now = slices < c.switchAt ? c.first : c.then;
            ++slices;
            if (now == Slice::Spin) {
                spin(ms);
            } else {
                if (now == Slice::SpinALittle)
                    spin(20);
                QThread::msleep(ulong(now == Slice::SpinALittle ? ms - 20 : ms));
            }
            // Past its slices, the stand-in ends: a wait that misses its failure fails the test
            // rather than hangs it.
            return (c.endsAfter > 0 && slices >= c.endsAfter) || slices > 2 * c.mostSlices;
        };
        const testing::AssertionResult waited = WaitWithinProcessorTime(
            waitSlice, {.mostProcessorMs = c.budgetMs, .stillWindowMs = c.windowMs, .sliceMs = sliceMs});
        if (c.fails) {
            ASSERT_FALSE(waited);
            EXPECT_EQ(std::string(waited.message()).rfind(c.fails, 0), 0u) << waited.message();
        } else {
            EXPECT_TRUE(waited);
        }
        EXPECT_LE(slices, c.mostSlices);
    }
}

// A condition is asked while the event loop runs, and a viewer's load waited for in slices.
TEST(ProcessorTimeWait, ConditionsAndLoadsAreWaitedForWithTheEventLoopRunning) {
    coreApp();
    bool set = false;
    QTimer::singleShot(100, [&] { set = true; });
    EXPECT_TRUE(HoldsWithin([&] { return set; }, 1000));
    EXPECT_TRUE(set);

    struct Loading {
        int slicesLeft = 3;
        int lastSliceMs = 0;
        bool waitForLoaded(int timeoutMs) {
            lastSliceMs = timeoutMs;
            return --slicesLeft == 0;
        }
    } viewer;
    EXPECT_TRUE(LoadEndsWithin(viewer, 1000));
    EXPECT_EQ(viewer.slicesLeft, 0);
    EXPECT_EQ(viewer.lastSliceMs, ProcessorTimeLimits{}.sliceMs);
}
