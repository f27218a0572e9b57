// In a ThreadSanitizer build (KORDO_TSAN) only, in every program: a race that Qt orders by means
// the sanitizer does not see is left to Qt; every other report stands.
//
// Qt, and what it calls (glib, the image and font libraries), is not built for the sanitizer. It
// sees only their calls to the C library (allocation, copies, freeing), not the atomics and
// futexes with which Qt orders its own threads: the event Qt allocates on one thread and frees on
// another, after its queue handed it over, looks like a race. A side of a race lies in Qt when the
// access was made outside our program (which holds all our code, with what it inlines from Qt's
// headers). Left to Qt is a race with Qt on one side and on the other:
// - Qt again;
// - an atomic access: the count of a value Qt shares (a string, a list), which our code changes
//   through Qt's headers, and which Qt reads, unseen, before it frees the value;
// - an access whose place the sanitizer no longer knows (made too long before), which can only
//   be told from the memory: Qt's, since Qt reaches it.
// Where our code made the other access, the report stands: a read of a string Qt made on another
// thread, say, or a hand-over through Qt that our code did not mark (platform/threads/HandOver.h).
// So does every use of freed memory, whoever freed it (even where a function the suppressions
// name made it), and every report that is not a race (a thread left running, a lock).
//
// The sanitizer asks __tsan::OnReport (a weak function of its runtime, which a program may
// define) before it prints a report. Where an access was made is its first frame outside the
// runtime: the runtime's own frames are the C library's calls it intercepts. The functions here
// run inside the runtime, which holds its locks meanwhile: they are not instrumented, keep what
// they read on their own stack and call no function the runtime intercepts, so that nothing they
// do is checked (a race found there would wait for the locks held).

#include <cstddef>
#include <cstdint>

extern "C" {
int __tsan_get_report_data(void* report, const char** description, int* count, int* stackCount, int* mopCount,
                           int* locCount, int* mutexCount, int* threadCount, int* uniqueTidCount,
                           void** sleepTrace, std::uintptr_t traceSize);
int __tsan_get_report_mop(void* report, std::uintptr_t index, int* tid, void** address, int* size, int* write,
                          int* atomic, void** trace, std::uintptr_t traceSize);
int __sanitizer_get_module_and_offset_for_pc(void* pc, char* moduleName, std::uintptr_t nameSize,
                                             void** offset);
}

namespace __tsan {
struct ReportDesc;
bool OnReport(const ReportDesc* report, bool suppressed);
} // namespace __tsan

#define UNCHECKED __attribute__((no_sanitize("thread")))

namespace {

enum class Module { Runtime, Program, Other };

constexpr std::size_t PathRoom = 1024;
using Path = char[PathRoom];

UNCHECKED bool modulePath(void* pc, Path& path) {
    void* offset = nullptr;
    return __sanitizer_get_module_and_offset_for_pc(pc, path, PathRoom, &offset) != 0;
}

UNCHECKED bool same(const char* a, const char* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

UNCHECKED bool startsWith(const char* text, const char* prefix) {
    for (; *prefix; ++prefix, ++text)
        if (*text != *prefix)
            return false;
    return true;
}

UNCHECKED bool fileNameStartsWith(const char* path, const char* prefix) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/')
            name = c + 1;
    return startsWith(name, prefix);
}

// The program's own module is where this function lies. A place the runtime cannot tell counts as
// the program's.
UNCHECKED Module moduleOf(void* pc) {
    Path program;
    Path path;
    if (!modulePath(reinterpret_cast<void*>(&moduleOf), program) || !modulePath(pc, path) ||
        same(path, program))
        return Module::Program;
    return fileNameStartsWith(path, "libtsan.") ? Module::Runtime : Module::Other;
}

enum class Place { Qt, Ours, Lost };

UNCHECKED Place placeOf(void* report, int index, bool& atomic) {
    int tid = 0;
    void* address = nullptr;
    int size = 0;
    int write = 0;
    int isAtomic = 0;
    void* trace[16] = {};
    if (!__tsan_get_report_mop(report, index, &tid, &address, &size, &write, &isAtomic, trace, 16))
        return Place::Lost;
    atomic = isAtomic != 0;
    for (void* pc : trace) {
        if (!pc)
            break;
        if (const Module module = moduleOf(pc); module != Module::Runtime)
            return module == Module::Program ? Place::Ours : Place::Qt;
    }
    return Place::Lost;
}

// Whether Qt orders the race: Qt on one side, and Qt, an atomic access or a lost place on the other.
UNCHECKED bool orderedByQt(Place place, Place other, bool otherAtomic) {
    return place == Place::Qt && (other != Place::Ours || otherAtomic);
}

} // namespace

UNCHECKED bool __tsan::OnReport(const ReportDesc* report, bool suppressed) {
    void* const r = const_cast<ReportDesc*>(report);
    const char* description = nullptr;
    int count = 0, stacks = 0, accesses = 0, locations = 0, mutexes = 0, threads = 0, uniqueTids = 0;
    void* sleepTrace[1] = {};
    if (!__tsan_get_report_data(r, &description, &count, &stacks, &accesses, &locations, &mutexes, &threads,
                                &uniqueTids, sleepTrace, 1))
        return suppressed;
    // The suppressions name functions of Qt that our code calls: a use of freed memory stands
    // even where one of them made it.
    if (suppressed)
        return !description || !startsWith(description, "heap-use-after-free");
    if (!description || !same(description, "data-race") || accesses != 2)
        return false;
    bool atomic[2] = {false, false};
    const Place place[2] = {placeOf(r, 0, atomic[0]), placeOf(r, 1, atomic[1])};
    return orderedByQt(place[0], place[1], atomic[1]) || orderedByQt(place[1], place[0], atomic[0]);
}
