#include "platform/ipc/EndSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace platform::ipc {

namespace {

// The socket pair's ends: the handler writes to the first, the event loop reads the second.
int pairEnds[2] = {-1, -1};
// The guard's pipe: the handler writes each signal's number to its second end, takeUp a 0.
int guardEnds[2] = {-1, -1};
std::atomic<bool> takenUp{false};
const int Watched[] = {SIGTERM, SIGHUP, SIGINT};
constexpr unsigned char TakenUpByte = 0;

extern "C" void onEndSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pair (signals faster than the loop reads them) drops the byte: one is enough.
    [[maybe_unused]] const ssize_t n = ::write(pairEnds[0], &byte, 1);
    if (guardEnds[1] >= 0) {
        [[maybe_unused]] const ssize_t g = ::write(guardEnds[1], &byte, 1);
    }
    errno = saved;
}

long long nowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Reads what the guard's pipe holds, waiting up to timeoutMs (-1: for ever): whether it held the
// taken-up mark; the first signal's number goes to signalNumber when it is still 0.
bool readGuard(int timeoutMs, int& signalNumber) {
    pollfd p{guardEnds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready <= 0)
        return false;
    unsigned char bytes[64];
    const ssize_t n = ::read(guardEnds[0], bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i) {
        if (bytes[i] == TakenUpByte)
            return true;
        if (signalNumber == 0)
            signalNumber = bytes[i];
    }
    return false;
}

// The guard: after a signal, waits TakeUpBoundMs for the end to be taken up, else ends the process.
void guard() {
    sigset_t mask;
    ::sigemptyset(&mask);
    for (const int s : Watched)
        ::sigaddset(&mask, s);
    ::pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    ::pthread_setname_np(::pthread_self(), "kordo-end-guard");
    int signalNumber = 0;
    while (signalNumber == 0)
        if (readGuard(-1, signalNumber))
            return;
    const long long deadline = nowMs() + EndSignals::TakeUpBoundMs;
    for (long long left = EndSignals::TakeUpBoundMs; left > 0; left = deadline - nowMs())
        if (readGuard(static_cast<int>(left), signalNumber))
            return;
    char note[200];
    const int length = std::snprintf(note, sizeof note,
                                     "Signal %d was not taken up within %d ms: the program ends without its "
                                     "close, its files as last written\n",
                                     signalNumber, EndSignals::TakeUpBoundMs);
    if (length > 0) {
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, note, static_cast<size_t>(length));
    }
    ::_exit(128 + signalNumber);
}

// Starts the guard; false when it cannot stand guard.
bool startGuard() {
    if (::pipe2(guardEnds, O_CLOEXEC) != 0 || ::fcntl(guardEnds[1], F_SETFL, O_NONBLOCK) != 0) {
        qWarning("The end signals have no guard: %s", std::strerror(errno));
        guardEnds[0] = guardEnds[1] = -1;
        return false;
    }
    try {
        // It lives as long as the process: it waits on its pipe, which is never closed.
        std::thread(guard).detach();
    } catch (const std::system_error& e) {
        qWarning("The end signals have no guard: %s", e.what());
        guardEnds[1] = -1;
        return false;
    }
    return true;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (pairEnds[0] >= 0) {
        qWarning("The end signals are watched already");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pairEnds) != 0) {
        qWarning("The end signals cannot be watched: %s", std::strerror(errno));
        pairEnds[0] = pairEnds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pairEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignals);
    startGuard();
    for (const int s : Watched) {
        struct sigaction old {};
        if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue; // started under nohup, or told so by its parent
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(s, &action, nullptr) == 0)
            watched_ << s;
        else
            qWarning("Signal %d is not watched: %s", s, std::strerror(errno));
    }
}

EndSignals::~EndSignals() {
    if (!notifier_)
        return;
    // The signals keep being taken and dropped until the process ends: the end is under way.
    notifier_->setEnabled(false);
}

void EndSignals::takeUp() {
    if (guardEnds[1] < 0 || takenUp.exchange(true))
        return;
    const unsigned char byte = TakenUpByte;
    [[maybe_unused]] const ssize_t n = ::write(guardEnds[1], &byte, 1);
}

void EndSignals::readSignals() {
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = ::read(pairEnds[1], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
    }
}

} // namespace platform::ipc
