// A stand-in for the layout probe (LayoutProbe.cpp), as ShowInProbe runs it: the same command line
// and output, a line for each page of FILE (each ended by a line of one form feed), with --blocks a
// block in ms and a tab first. A page's text says how it is shown:
//   crowded MS  shown after MS ms of its own processor time, on a processor it shares with a
//             process as busy as it: a slow layout on a busy machine, which waits for the
//             processor about as long as it runs
//   spin      never shown, and the processor busy all the time (a layout that never ends)
//   sleep     never shown, nothing run (a thread that waits for what never comes)
//   tick      never shown, a timer's tick every millisecond (a message loop waiting for a build
//             that never ends, with the probe's watch of the window's thread running)
//   end       the probe ends with exit code 1, as when a load does not end
// Any other page is shown at once, as its text.

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void spinFor(double ms) {
    const double until = cpuMs() + ms;
    volatile unsigned sink = 0;
    while (cpuMs() < until)
        for (int i = 0; i < 10000; ++i)
            sink = sink + unsigned(i);
}

// Spins ms on the processor it runs on, beside a child process that spins there too.
bool spinCrowded(double ms) {
    cpu_set_t all, one;
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return false;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        return false;
    const pid_t crowd = fork(); // on the same processor
    if (crowd == 0)
        for (;;)
            spinFor(1000);
    if (crowd < 0)
        return false;
    spinFor(ms);
    kill(crowd, SIGKILL);
    waitpid(crowd, nullptr, 0);
    return sched_setaffinity(0, sizeof all, &all) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: html-probe-stand-in [--blocks] [OPTION...] FILE\n");
        return 2;
    }
    const bool blocks = std::strcmp(argv[1], "--blocks") == 0;
    std::ifstream file(argv[argc - 1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", argv[argc - 1]);
        return 2;
    }
    std::stringstream all;
    all << file.rdbuf();
    const std::string text = all.str();
    const std::string separator = "\n\f\n";
    for (size_t from = 0, end; (end = text.find(separator, from)) != std::string::npos;
         from = end + separator.size()) {
        const std::string page = text.substr(from, end - from);
        if (page.rfind("crowded ", 0) == 0) {
            if (!spinCrowded(std::atof(page.c_str() + 8))) {
                std::perror("html-probe-stand-in: crowded");
                return 2;
            }
        } else if (page == "spin") {
            for (;;)
                spinFor(1000);
        } else if (page == "sleep") {
            for (;;)
                std::this_thread::sleep_for(std::chrono::hours(1));
        } else if (page == "tick") {
            for (;;)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (page == "end") {
            std::fprintf(stderr, "page: the load did not end\n");
            return 1;
        }
        if (blocks)
            std::printf("%.1f\t", 1.0);
        std::printf("%s\n", page.c_str());
        std::fflush(stdout);
    }
    return 0;
}
