#pragma once
// Marks for ThreadSanitizer where our code hands something from one thread to another through Qt
// (a queued call, the thread pool, a QSemaphore). The sanitizer build runs against a Qt built with
// the sanitizer (scripts/tsan-qt), which orders these hand-overs itself; the marks say the same once
// more. In a build without the sanitizer (KORDO_TSAN unset) the marks do nothing.
//
// In the namespace every platform layer shares, so that each finds the marks by their bare names.

#include <utility>

namespace platform {

// Called by the thread that hands what over, once it is done with it and before it hands it over.
void MarkHandedOver(const void* what);

// Called by the thread that takes what over, before it touches it.
void MarkTakenOver(const void* what);

// A call handed to another thread through Qt (a queued call, the thread pool), marked: the thread
// that makes it marks it handed over once the call and all it holds are written, the thread that
// runs it marks it taken over before it runs it, and handed back after (Qt frees the call on
// whichever thread lets it go last).
template <typename Work> class HandedOver {
public:
    explicit HandedOver(Work work) : work_(std::move(work)) {}

    void operator()() {
        mark_.taken();
        work_();
        // Qt may free the call on the thread that made it, once it has run.
        mark_.handedBack();
    }

private:
    // Made after work_, wherever the call is copied or moved to: it marks the call handed over
    // once what it holds is written there.
    struct Mark {
        Mark() { MarkHandedOver(&at); }
        Mark(const Mark&) { MarkHandedOver(&at); }
        Mark(Mark&&) noexcept { MarkHandedOver(&at); }
        Mark& operator=(const Mark&) = delete;
        Mark& operator=(Mark&&) = delete;
        // The call is freed after it ran, on either thread.
        ~Mark() { MarkTakenOver(&at); }
        void taken() const { MarkTakenOver(&at); }
        void handedBack() const { MarkHandedOver(&at); }
        // What the marks name: a byte of the call's own, written before any mark.
        char at = 0;
    };

    Work work_;
    Mark mark_;
};

} // namespace platform
