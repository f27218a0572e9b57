#pragma once
// For death tests: from the call on, the process may make files of at most limit bytes, and a
// write beyond that ends it at once, as a crash or a power cut would in the middle of writing.
// Death tests that use it run in the "fast" style, so the child works on the parent's files.

#include <csignal>
#include <sys/resource.h>

namespace KordoTest {

inline void dieOnWritesBeyond(rlim_t limit) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
}

} // namespace KordoTest
