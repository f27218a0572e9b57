#pragma once
// Where the calling thread's own processor stood still. On a virtual machine whose host is busy, the
// host stops a virtual processor for a while (20 to 40 ms at a time, and some 100 ms, seen here), and
// the guest counts that time to the processor time of whichever thread it was running: a thread that
// did 5 ms of work reads 105 ms. The guest's own timer tick lands on a thread that runs every few
// milliseconds of its processor time (at most 8 ms apart, seen here on an idle machine); across a
// stop, its processor time jumps by the whole stop between two ticks. A
// timer on the thread's processor time, every millisecond of it, sees the jumps and adds up their
// part past kLongestTickGapMs: what the thread cannot have worked, however slow the machine. A jump
// that ends with the return of a call that waits (poll, a sleep, a condition) is a stop too: the
// host takes the processor away as the call arms its timer or sleeps, and gives it back late (some
// 100 ms, seen here). A jump that ends with another system call's return may be that call's own
// work (the timer's signal waits for the call to end): of it, only what all processors stood still
// meanwhile is left out (the host stops them all at once when the machine has had its share).

namespace KordoTest {

class ProcessorStalls {
public:
    // The most processor time between two ticks of the timer on a thread that works (each lands on
    // the guest's tick, some 4 ms apart).
    static constexpr double kLongestTickGapMs = 10;

    // Starts counting on the calling thread; one thread of a process at a time. Without the timer
    // (the system refuses one), and on another thread, nothing is counted.
    ProcessorStalls();
    ~ProcessorStalls();
    ProcessorStalls(const ProcessorStalls&) = delete;
    ProcessorStalls& operator=(const ProcessorStalls&) = delete;

    // The calling thread's processor time in ms, less the stalls counted so far.
    double workedMs() const;
    // The stalls' time counted so far, in ms.
    double stalledMs() const;

private:
    bool counting() const;

    bool counting_ = false;
    long thread_ = 0;
};

} // namespace KordoTest
