#include "tests/platform/html/BlockWatch.h"

#include <algorithm>
#include <ctime>

namespace KordoTest {

namespace {

// The processor time the calling thread has spent, in ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

BlockWatch::BlockWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void BlockWatch::start() {
    longest_ = 0;
    last_ = threadCpuMs();
    timer_.start();
}

double BlockWatch::stop() {
    tick();
    timer_.stop();
    return longest_;
}

void BlockWatch::tick() {
    const double now = threadCpuMs();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
}

} // namespace KordoTest
