#include "tests/platform/html/ProcessorStalls.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One system call that works long in the kernel (a write of 256 MiB to a file of the memory's file
// system, where the kernel copies it all): the timer's signal waits for its end, and the jump it
// sees there is the thread's own work, not a stop of its processor.
TEST(ProcessorStalls, ALongSystemCallStaysCountedAsWork) {
    QTemporaryDir dir(QStringLiteral("/dev/shm/kordo-stalls-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    std::vector<char> bytes(256u << 20);
    std::memset(bytes.data(), 'x', bytes.size());
    const int file =
        open(dir.filePath(QStringLiteral("f")).toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);

    const KordoTest::ProcessorStalls stalls;
    const double cpuBefore = threadCpuMs(), stalledBefore = stalls.stalledMs();
    const ssize_t written = write(file, bytes.data(), bytes.size());
    const double cpuMs = threadCpuMs() - cpuBefore, stalledMs = stalls.stalledMs() - stalledBefore;
    close(file);

    ASSERT_EQ(written, ssize_t(bytes.size()));
    ASSERT_GT(cpuMs, 2 * KordoTest::ProcessorStalls::kLongestTickGapMs)
        << "the call was too short to show it";
    // Left out only where every processor stood still, which a busy host may do now and then.
    EXPECT_LT(stalledMs, cpuMs / 2) << "of " << cpuMs << " ms of the call's processor time";
}

} // namespace
