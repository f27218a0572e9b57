/*
 * Reads a process's processor time and its threads' scheduler counters from /proc, and compares
 * two such readings to judge whether a child still gets anywhere. WaitWhileItWorks polls the
 * child, checks the processor time at every poll and the threads only once a window has passed. A
 * time that cannot be read is -1, and an empty thread map counts as working.
 */
#include "tests/platform/html/ProcessorUse.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>

#include <algorithm>

#include <unistd.h>

namespace KordoTest {

namespace {

QByteArray readSmall(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// utime and stime of /proc/PID/stat, fields 14 and 15; the fields are counted after the name in
// parentheses, which may hold blanks and parentheses of its own.
double processorMs(qint64 pid) {
    const QByteArray stat = readSmall(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' '); // from field 3, the state
    if (fields.size() < 13)
        return -1;
    bool userRead = false, systemRead = false;
    // Field n stands at index n - 3 here, so utime (14) is fields[11] and stime (15) is
    // fields[12].
    const qint64 ticks = fields[11].toLongLong(&userRead) + fields[12].toLongLong(&systemRead);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!userRead || !systemRead || ticksPerSecond <= 0)
        return -1;
    return double(ticks) * 1000.0 / double(ticksPerSecond);
}

} // namespace

ProcessorUse ReadProcessorUse(qint64 pid) {
    ProcessorUse use;
    use.cpuMs = processorMs(pid);
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Nanoseconds run, nanoseconds waited on a run queue, time slices.
        const QList<QByteArray> fields =
            readSmall(tasks + u'/' + tid + QStringLiteral("/schedstat")).split(' ');
        bool ranRead = false, waitedRead = false;
        // A thread that ended after the listing reads as empty, which splits into a single field:
        // both flags stay false and it gets no entry.
        const qint64 demand =
            fields.size() >= 2 ? fields[0].toLongLong(&ranRead) + fields[1].toLongLong(&waitedRead) : 0;
        if (ranRead && waitedRead)
            use.demandNs[tid.toLongLong()] = demand;
    }
    return use;
}

double ProcessorMs(qint64 pid) {
    return processorMs(pid);
}

bool KeptWorking(const ProcessorUse& before, const ProcessorUse& after, qint64 windowMs) {
    if (after.demandNs.empty())
        return true;
    qint64 all = 0;
    for (const auto& [tid, demand] : after.demandNs) {
        const auto was = before.demandNs.find(tid);
        // A thread started since the first reading counts with its whole demand; one that has
        // ended since is not in after and adds nothing.
        all += demand - (was == before.demandNs.end() ? 0 : was->second);
    }
    // Half the window, in nanoseconds: for 10000 ms the threads together need 5,000,000,000 ns.
    return all * 2 >= windowMs * 1'000'000;
}

std::string WaitWhileItWorks(QProcess& process, double mostProcessorMs, qint64 stillWindowMs) {
    QElapsedTimer window;
    window.start();
    ProcessorUse before = ReadProcessorUse(process.processId());
    std::string stopped;
    while (stopped.empty() && !process.waitForFinished(200)) {
        const ProcessorUse now = ReadProcessorUse(process.processId());
        if (now.cpuMs > mostProcessorMs) {
            stopped =
                "still running after " + std::to_string(qint64(now.cpuMs)) + " ms of its processor time";
        } else if (window.elapsed() >= stillWindowMs) {
            // restart() returns the time really elapsed, which the 200 ms polls can carry past
            // stillWindowMs, and starts the next window.
            if (!KeptWorking(before, now, window.restart()))
                stopped = "no progress in " + std::to_string(stillWindowMs) + " ms, after " +
                          std::to_string(qint64(now.cpuMs)) + " ms of its processor time";
            before = now;
        }
    }
    if (!stopped.empty()) {
        process.kill();
        // kill() only sends the signal; this waits for the process to be gone before returning.
        process.waitForFinished();
    }
    return stopped;
}

} // namespace KordoTest
