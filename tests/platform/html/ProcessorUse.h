#pragma once
// What a running process has had of the processors, read from /proc, to tell a process that is
// slow (its threads run, or wait for a processor on a busy machine) from one that makes no progress
// (its threads sleep): a bound on a child's work bounds its processor time, never the wall clock.

#include <QtGlobal>

#include <map>
#include <string>

class QProcess;

namespace KordoTest {

struct ProcessorUse {
    double cpuMs = -1; // user and system time of the whole process, ended threads too; -1: unreadable
    std::map<qint64, qint64> demandNs; // of each of its threads: time run plus time waited to run
};

ProcessorUse ReadProcessorUse(qint64 pid);
// Only the processor time of ReadProcessorUse.
double ProcessorMs(qint64 pid);

// Whether the process's threads together ran or waited for a processor at least half of the
// windowMs between the readings before and after: threads that work, however busy the machine, and
// however the work passes from one to another (a build thread and the window's, in turn). A thread
// that sleeps between the ticks of a timer (a message loop waiting) runs some hundredths of it. True
// when /proc tells nothing of the threads (then the bound on processor time ends the wait). A wait
// under way is counted only once its thread runs again: a window of a second or more reads it.
bool KeptWorking(const ProcessorUse& before, const ProcessorUse& after, qint64 windowMs);

// Waits for process to end while it keeps working (each window of stillWindowMs) and its processor
// time stays within mostProcessorMs; then kills it. What ended the wait when it did not end
// (empty when it ended), with the processor time it had.
std::string WaitWhileItWorks(QProcess& process, double mostProcessorMs, qint64 stillWindowMs = 10'000);

} // namespace KordoTest
