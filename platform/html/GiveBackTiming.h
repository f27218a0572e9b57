#pragma once
// When free memory may be given back to the system. The C library gives it back heap by heap, each
// locked while it is walked: after a long page, the build thread's heap takes a second and more on
// a busy machine. The window's thread frees into that heap as it lays out a page built there, and
// so waits for the walk's end; and each range given back interrupts the processors the process runs
// on. Memory is given back only once no work that frees and allocates much (a build, a paced
// layout) runs, and the last has ended a while ago: a layout that follows the end of a load (a
// narrower window, a larger font) comes as a rule within that while.

#include <chrono>

namespace platform::html {

// Work that frees and allocates much begins (true) or ends (false); each begin is followed by one
// end. Any thread.
void NoteBusy(bool busy);

// Zero when memory may be given back now; otherwise how long to wait before asking again.
std::chrono::milliseconds WaitBeforeGivingBack();

// How long after the end of the last such work memory is given back (a second unless set).
void SetQuietBeforeGivingBack(std::chrono::milliseconds quiet);

} // namespace platform::html
