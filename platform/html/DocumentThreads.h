#pragma once
// The threads the viewer builds and frees its long documents on. Builds run on one thread: the C
// library keeps freed memory in a heap of each allocating thread. Documents are freed on another,
// then the memory is given back to the system. Both use what the application owns (fonts), so
// main() holds a DocumentThreadsGuard; without one they end with the application, or at exit.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTextDocument;

namespace platform::html {

// After the work given before it; dropped once the threads have ended.
void RunOnBuildThread(std::function<void()> work);
// The same for a work that reads cancel and stops once it is set: when the threads end while it
// runs, cancel is set, so that the end does not wait for the rest of it.
void RunOnBuildThread(std::shared_ptr<std::atomic_bool> cancel, std::function<void()> work);

int BuildsRunning();

// pictures, made to be called on the window's thread, made to be called on any other: each call is
// handed to the window's thread and waited for; empty once cancel is set or the threads end (the
// window's thread may answer no more). Made on the window's thread.
using PicturesByName = std::function<QByteArray(const QString& name)>;
PicturesByName AskedOnWindowThread(PicturesByName pictures, std::shared_ptr<const std::atomic_bool> cancel);

// Frees a document (no parent, on the calling thread, no cursor on it) on the disposal thread: a
// long one takes a tenth of a second and more. Then the free memory is given back (as
// GiveBackFreeMemoryLater does), unless giveBack is false (a load gives it back once, when it has
// ended).
void DisposeLater(QTextDocument* document, bool giveBack = true);

// Calls free on the disposal thread (at once where there is none), after the documents given to
// DisposeLater before: for what takes long to free, a print's thousands of sheets say. What free
// holds must be freed by the call, not by free's end, which may come on either thread.
void FreeLater(std::function<void()> free);

// On the disposal thread, after the documents given to DisposeLater before, once builds and
// layouts have been quiet a while (GiveBackTiming.h).
void GiveBackFreeMemoryLater();
// Waits at most waitMs for the documents given to DisposeLater so far to be freed, and the memory
// given back that waits (for tests).
bool WaitForDisposals(int waitMs);
int TimesMemoryGivenBack();

bool DocumentThreadsEnding(); // EndDocumentThreads has begun

// Drops the work not started, cancels the running one and waits for it, frees the documents waiting and ends
// both threads; called on the window's thread while the application exists. False when they have not ended
// within waitMs (a build cannot always be cancelled): the program must then end at once (std::_Exit) without
// destroying the application, which they still use.
bool EndDocumentThreads(int waitMs = -1);

// Declared in main() after the application object, so that it goes before it.
class DocumentThreadsGuard {
public:
    DocumentThreadsGuard() = default;
    DocumentThreadsGuard(const DocumentThreadsGuard&) = delete;
    DocumentThreadsGuard& operator=(const DocumentThreadsGuard&) = delete;
    ~DocumentThreadsGuard() { EndDocumentThreads(); }
};

} // namespace platform::html
