#include "platform/html/GiveBackTiming.h"

#include <algorithm>
#include <atomic>

namespace platform::html {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic_int busyWork{0};
std::atomic<Clock::rep> lastEnd{0}; // the end of the last work, in the clock's ticks
std::atomic<std::chrono::milliseconds::rep> quietMs{1000};
// Asked again at least this often while work runs, so that the memory goes soon after its end.
constexpr std::chrono::milliseconds kLongestWait{250};

} // namespace

void NoteBusy(bool busy) {
    if (busy) {
        ++busyWork;
        return;
    }
    // The end is dated before it counts: whoever sees no work running sees when the last ended.
    lastEnd = Clock::now().time_since_epoch().count();
    --busyWork;
}

std::chrono::milliseconds WaitBeforeGivingBack() {
    if (busyWork > 0)
        return kLongestWait;
    const std::chrono::milliseconds quiet(quietMs.load());
    const auto since = Clock::now() - Clock::time_point(Clock::duration(lastEnd.load()));
    if (since >= quiet)
        return std::chrono::milliseconds(0);
    return std::min(std::chrono::ceil<std::chrono::milliseconds>(quiet - since), kLongestWait);
}

void SetQuietBeforeGivingBack(std::chrono::milliseconds quiet) {
    quietMs = quiet.count();
}

} // namespace platform::html
