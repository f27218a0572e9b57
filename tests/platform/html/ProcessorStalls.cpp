#include "tests/platform/html/ProcessorStalls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace KordoTest {

namespace {

long long nowNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

constexpr long long kLongestTickGapNs = (long long)(ProcessorStalls::kLongestTickGapMs * 1e6);

// The stretches of the wall clock in which every processor stood still: a thread of the highest
// priority, that sleeps a millisecond at a time and so wakes at once on any free processor however
// busy the machine, woke more than kLongestTickGapNs late. The last kKept, written by that thread
// alone; a stretch is read whole once its number is.
constexpr int kKept = 256;
std::atomic<long long> stillFrom[kKept], stillTo[kKept];
std::atomic<long long> stillCount{0};
std::atomic_bool watching{false};
pthread_t watcher;

void* watchAllProcessors(void*) {
    long long last = nowNs(CLOCK_MONOTONIC);
    while (watching.load(std::memory_order_relaxed)) {
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
        const long long now = nowNs(CLOCK_MONOTONIC);
        if (now - last > kLongestTickGapNs) {
            const long long n = stillCount.load(std::memory_order_relaxed);
            stillFrom[n % kKept].store(last, std::memory_order_relaxed);
            stillTo[n % kKept].store(now, std::memory_order_relaxed);
            stillCount.store(n + 1, std::memory_order_release);
        }
        last = now;
    }
    return nullptr;
}

// How long all processors stood still between from and to (wall clock).
long long allStillWithin(long long from, long long to) {
    const long long n = stillCount.load(std::memory_order_acquire);
    long long still = 0;
    for (long long i = std::max(0LL, n - kKept); i < n; ++i)
        still += std::max(0LL, std::min(to, stillTo[i % kKept].load(std::memory_order_relaxed)) -
                                   std::max(from, stillFrom[i % kKept].load(std::memory_order_relaxed)));
    return still;
}

// Written by the signal's handler on the counted thread, read by it between signals: the one thread
// is its own reader, the atomics keep the reads whole.
std::atomic<long long> lastTickNs{0}, lastTickWallNs{0};
std::atomic<long long> stalledNs{0};
std::atomic_bool taken{false};

// Whether the thread came back to its own code from a system call: the signal waited for the call's
// end, and the call's time may be the thread's own work in the kernel. So it may at the start of a
// page (the instruction before may not be mapped), and on other processors than x86-64.
bool backFromSystemCall(const void* context) {
#if defined(__x86_64__)
    const auto at = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP];
    if ((at & 0xfff) < 2)
        return true;
    const auto* code = reinterpret_cast<const unsigned char*>(at);
    return code[-2] == 0x0f && code[-1] == 0x05; // syscall
#else
    (void)context;
    return true;
#endif
}

// The C library's calls that wait (for events, a time, a lock): the processor time of one is a few
// microseconds of the kernel's, whatever it waits for. A jump across one is a stop: the host takes
// its processor away when the call arms the timer or sleeps, and gives it back late.
struct Code {
    std::uintptr_t from = 0, to = 0;
};
constexpr int kMostWaits = 16;
Code waits[kMostWaits];
int waitCount = 0;

void findWaits() {
    for (const char* name : {"poll", "ppoll", "epoll_wait", "epoll_pwait", "select", "pselect", "nanosleep",
                             "clock_nanosleep", "usleep", "pthread_cond_wait", "pthread_cond_timedwait",
                             "pthread_join", "sem_wait", "sem_timedwait"}) {
        void* at = dlsym(RTLD_DEFAULT, name);
        Dl_info info{};
        const ElfW(Sym)* symbol = nullptr;
        if (!at ||
            !dladdr1(at, &info, const_cast<void**>(reinterpret_cast<const void**>(&symbol)),
                     RTLD_DL_SYMENT) ||
            !symbol || symbol->st_size == 0 || waitCount == kMostWaits)
            continue;
        waits[waitCount++] = {std::uintptr_t(at), std::uintptr_t(at) + symbol->st_size};
    }
}

bool inWait(const void* context) {
#if defined(__x86_64__)
    const auto at = std::uintptr_t(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    for (int i = 0; i < waitCount; ++i)
        if (at >= waits[i].from && at < waits[i].to)
            return true;
#else
    (void)context;
#endif
    return false;
}

void onTick(int, siginfo_t*, void* context) {
    const int saved = errno;
    const long long now = nowNs(CLOCK_THREAD_CPUTIME_ID);
    const long long wall = nowNs(CLOCK_MONOTONIC);
    const long long gap = now - lastTickNs.load(std::memory_order_relaxed);
    const long long wallBefore = lastTickWallNs.load(std::memory_order_relaxed);
    lastTickNs.store(now, std::memory_order_relaxed);
    lastTickWallNs.store(wall, std::memory_order_relaxed);
    if (gap > kLongestTickGapNs) {
        // Past a system call that may work, only what all processors stood still is surely none of
        // its work.
        const long long still = backFromSystemCall(context) && !inWait(context)
                                    ? std::min(gap - kLongestTickGapNs, allStillWithin(wallBefore, wall))
                                    : gap - kLongestTickGapNs;
        if (still > 0)
            stalledNs.fetch_add(still, std::memory_order_relaxed);
    }
    errno = saved;
}

int tickSignal() {
    return SIGRTMIN + 3;
}

timer_t ticks;

} // namespace

ProcessorStalls::ProcessorStalls() {
    if (taken.exchange(true))
        return; // another thread counts
    struct sigaction action {};
    action.sa_sigaction = onTick;
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(tickSignal(), &action, nullptr) != 0) {
        std::perror("ProcessorStalls: sigaction");
        taken = false;
        return;
    }
    findWaits();
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = tickSignal();
    thread_ = long(syscall(SYS_gettid));
    event._sigev_un._tid = pid_t(thread_);
    if (timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &ticks) != 0) {
        std::perror("ProcessorStalls: timer_create");
        taken = false;
        return;
    }
    // Without the highest priority (not allowed to the user), the watcher's own waits for a
    // processor would read as stops: past system calls, nothing is then left out.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    sched_param priority{};
    priority.sched_priority = sched_get_priority_max(SCHED_FIFO);
    pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy(&attributes, SCHED_FIFO);
    pthread_attr_setschedparam(&attributes, &priority);
    watching = true;
    if (pthread_create(&watcher, &attributes, watchAllProcessors, nullptr) != 0)
        watching = false;
    pthread_attr_destroy(&attributes);
    lastTickNs = nowNs(CLOCK_THREAD_CPUTIME_ID);
    lastTickWallNs = nowNs(CLOCK_MONOTONIC);
    stalledNs = 0;
    const itimerspec every{{0, 1000000}, {0, 1000000}};
    timer_settime(ticks, 0, &every, nullptr);
    counting_ = true;
}

ProcessorStalls::~ProcessorStalls() {
    if (!counting_)
        return;
    timer_delete(ticks);
    if (watching.exchange(false))
        pthread_join(watcher, nullptr);
    taken = false;
}

bool ProcessorStalls::counting() const {
    return counting_ && long(syscall(SYS_gettid)) == thread_;
}

double ProcessorStalls::workedMs() const {
    return double(nowNs(CLOCK_THREAD_CPUTIME_ID) -
                  (counting() ? stalledNs.load(std::memory_order_relaxed) : 0)) /
           1e6;
}

double ProcessorStalls::stalledMs() const {
    return counting() ? double(stalledNs.load(std::memory_order_relaxed)) / 1e6 : 0;
}

} // namespace KordoTest
