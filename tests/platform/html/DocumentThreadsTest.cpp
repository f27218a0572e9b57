// The build thread runs the work given to it in turn, each with what it was given, also when the
// work is given while the thread is busy and so is taken from its queue without a wait in between
// (as successive loads of long pages give it). In a ThreadSanitizer build, the sanitizer must see
// each work handed over to the thread: there, no report is the test.

#include "platform/html/DocumentThreads.h"

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/ProcessorTimeWait.h"
#include "tests/common/QStringPrinter.h"

using platform::html::BuildsRunning;
using platform::html::RunOnBuildThread;

TEST(BuildThread, RunsWorkGivenWhileBusyInTurnWithWhatItWasGiven) {
    ASSERT_EQ(BuildsRunning(), 0);
    // Relaxed, so that nothing but the thread's queue orders the work given meanwhile.
    std::atomic_bool go{false};
    RunOnBuildThread([&go] {
        while (!go.load(std::memory_order_relaxed))
            QThread::msleep(1);
    });
    std::vector<QString> seen;
    for (int i = 0; i < 4; ++i)
        RunOnBuildThread([&seen, given = QString::number(i)] { seen.push_back(given); });
    go.store(true, std::memory_order_relaxed);
    // Polled without an event loop: only the thread's queue orders the work and what it saw.
    const auto waitSlice = [](int sliceMs) {
        const QDeadlineTimer slice(sliceMs);
        while (BuildsRunning() > 0 && !slice.hasExpired())
            QThread::msleep(1);
        return BuildsRunning() == 0;
    };
    ASSERT_TRUE(KordoTest::WaitWithinProcessorTime(waitSlice, {.mostProcessorMs = 30000}));
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                          QStringLiteral("3")}));
}
