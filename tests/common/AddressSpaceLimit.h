#pragma once
// For tests that prove a routine allocates no more than it needs: the routine runs in a forked
// child whose address space may grow by a small budget only, so an allocation of a large buffer
// fails there (std::bad_alloc or an abort) while the test process itself is untouched.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KordoTest {

// The exit status of the child: 0 when fn returned true within the budget, 1 when it returned
// false, 2 when an allocation failed, -1 when the child died another way.
inline int RunWithAddressSpaceBudget(long long budgetBytes, const std::function<bool()>& fn) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        long long mappedKb = -1;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                mappedKb = std::atoll(line.c_str() + 7);
        if (mappedKb < 0)
            _exit(3);
        const rlim_t limit = static_cast<rlim_t>(mappedKb * 1024 + budgetBytes);
        const rlimit as{limit, limit};
        if (setrlimit(RLIMIT_AS, &as) != 0)
            _exit(3);
        int rc = 1;
        try {
            rc = fn() ? 0 : 1;
        } catch (const std::bad_alloc&) {
            rc = 2;
        }
        _exit(rc);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace KordoTest
