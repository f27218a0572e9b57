#include "tests/platform/html/BlockWatch.h"

#include "tests/platform/html/ProcessorStalls.h"

#include <algorithm>

namespace KordoTest {

namespace {

// The stalls of the window's thread: the first watch is made on it, and the count goes on for the
// process's life.
const ProcessorStalls& stalls() {
    static const ProcessorStalls counted;
    return counted;
}

// The processor time the calling thread has worked, in ms.
double threadCpuMs() {
    return stalls().workedMs();
}

} // namespace

BlockWatch::BlockWatch() {
    stalls();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void BlockWatch::start() {
    longest_ = 0;
    stalledBefore_ = stalls().stalledMs();
    last_ = threadCpuMs();
    timer_.start();
}

double BlockWatch::stop() {
    tick();
    timer_.stop();
    stalledMs_ = stalls().stalledMs() - stalledBefore_;
    return longest_;
}

void BlockWatch::tick() {
    const double now = threadCpuMs();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
}

} // namespace KordoTest
