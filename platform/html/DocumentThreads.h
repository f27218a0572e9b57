#pragma once
// The threads the viewer builds and frees its long documents on, beside the window's thread.
//
// Documents are built on one thread of the viewer's own, one after the other: the C library gives
// each thread that allocates a heap of its own and keeps what a document freed in the heap it came
// from, so documents built on many threads in turn would hold the memory of each of them. They are
// freed on another thread, after which the memory they held is given back to the system.
//
// Both threads touch what the application owns (fonts above all), so they must be done before it
// goes: the program's main() holds a DocumentThreadsGuard from the application's creation to its
// end. Without one, the threads end when the application is destroyed, or at the exit of a program
// that never destroys it.

#include <functional>

class QTextDocument;

namespace platform::html {

// Runs work on the build thread after the work given before it. Work given once the threads have
// ended is dropped.
void RunOnBuildThread(std::function<void()> work);

// How much work given to the build thread has not ended yet.
int BuildsRunning();

// Frees a document on the disposal thread: freeing a long one takes the thread that does it a
// tenth of a second and more. The document must have no parent, live on the calling thread, and
// have no cursor left on it. Once a long document is freed, the memory the heaps hold free is
// given back to the system (see GiveBackFreeMemory), unless giveBack is false: a load gives it
// back once, when it has ended (see GiveBackFreeMemoryLater).
void DisposeLater(QTextDocument* document, bool giveBack = true);

// Gives the memory the heaps hold free back to the system on the disposal thread, once the
// documents given to DisposeLater before are freed.
void GiveBackFreeMemoryLater();
// Waits until the documents given to DisposeLater so far are freed (and the memory given back
// after them), at most waitMs: false when they are not by then. For benchmarks and tests that
// measure what the disposal thread leaves.
bool WaitForDisposals(int waitMs);
// The same on the calling thread, at once, when the heaps hold at least kMuchFreeBytes free.
// Giving memory back walks every heap, and every other thread that allocates waits for the heap
// it uses while that one is walked: on a page of megabytes it costs a quarter of the load's
// processor time and more. Only after much is freed is it worth that.
inline constexpr size_t kMuchFreeBytes = size_t(32) << 20;
void GiveBackFreeMemory();
// How many times memory was given back to the system since the program started.
int TimesMemoryGivenBack();

// Whether EndDocumentThreads has begun: a build that ends then drops its document on its thread.
bool DocumentThreadsEnding();

// Drops the work not started yet, waits for the work running (a build stops at its next check of
// its cancel flag, or when done), frees the documents waiting to be freed and ends both threads.
// Called on the window's thread while the application exists; after it, documents are freed on
// the calling thread and no work runs. With waitMs (not negative), it waits at most that long in
// all: false when the threads have not ended then (a page's build cannot be cancelled). They are
// then left running, and the program must end without destroying the application, at once
// (std::_Exit), since they still use what it owns.
bool EndDocumentThreads(int waitMs = -1);

// Ends the document threads when it goes: declared in main() after the application object, so
// that it goes before it (and after the windows declared after it).
class DocumentThreadsGuard {
public:
    DocumentThreadsGuard() = default;
    DocumentThreadsGuard(const DocumentThreadsGuard&) = delete;
    DocumentThreadsGuard& operator=(const DocumentThreadsGuard&) = delete;
    ~DocumentThreadsGuard() { EndDocumentThreads(); }
};

} // namespace platform::html
