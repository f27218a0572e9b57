#include "platform/ipc/EndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::ipc {

namespace {

// The socket pair's ends: the handler writes to the first, the event loop reads the second.
int pairEnds[2] = {-1, -1};
const int Watched[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onEndSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pair (signals faster than the loop reads them) drops the byte: one is enough.
    [[maybe_unused]] const ssize_t n = ::write(pairEnds[0], &byte, 1);
    errno = saved;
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
