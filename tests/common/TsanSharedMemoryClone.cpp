// In a ThreadSanitizer build (KORDO_TSAN) only: a child started in the parent's own memory (clone
// with CLONE_VM, as QProcess starts every program on Linux, with vfork semantics) is started
// without the sanitizer's handling of a fork.
//
// The sanitizer of GCC 12 takes every clone for a fork: the child, which runs on the parent's
// memory and thread state until it executes its program, turns the sanitizer off for the thread
// that started it, in the parent (it sets the thread to ignore its memory accesses and its
// synchronisation, for good). After the first process a test starts, the window's thread is then
// out of sight: its races go unreported, and every hand-over it makes is lost, so that what the
// other threads then do to what it handed them is reported as a race. Started without the fork
// handling, the child is what vfork makes it: the parent's thread, held until the child executes
// its program, which calls the sanitizer as that thread would.
//
// Defined in the test program, this clone comes before the sanitizer's (the program is looked in
// first); the clone of the C library is looked up in the C library itself.

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

namespace {

using Clone = int (*)(int (*)(void*), void*, int, void*, ...);

Clone cloneIn(void* library) {
    return reinterpret_cast<Clone>(dlsym(library, "clone"));
}

} // namespace

extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...) {
    va_list rest;
    va_start(rest, argument);
    auto* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    auto* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    static const Clone sanitizers = cloneIn(RTLD_NEXT);
    static const Clone libraries = cloneIn(dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD));
    const Clone chosen = (flags & CLONE_VM) && libraries ? libraries : sanitizers;
    return chosen(run, stack, flags, argument, parentTid, tls, childTid);
}
