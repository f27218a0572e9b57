#pragma once
// Marks for ThreadSanitizer where the viewer hands something from one thread to another through Qt
// (a queued call, the thread pool): Qt is not built for the sanitizer, so it cannot see that the
// one thread's work on the thing comes before the other's. In a build without the sanitizer
// (KORDO_TSAN unset) the marks are nothing.

#include <utility>

#if defined(KORDO_TSAN)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform::html {

// Called by the thread that hands what over, before it does.
inline void MarkHandedOver(const void* what) {
#if defined(KORDO_TSAN)
    __tsan_release(const_cast<void*>(what));
#else
    (void)what;
#endif
}

// Called by the thread that takes what over, before it touches it.
inline void MarkTakenOver(const void* what) {
#if defined(KORDO_TSAN)
    __tsan_acquire(const_cast<void*>(what));
#else
    (void)what;
#endif
}

// A call handed to another thread through Qt (a queued call, the thread pool), marked: the thread
// that makes it marks it handed over once the call and all it holds are written, the thread that
// runs it marks it taken over before it runs it, and handed back after (Qt frees the call on
// whichever thread lets it go last). Qt writes its own event after the call (which the sanitizer's
// suppressions, scripts/tsan-html-tests, leave to Qt).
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
        Mark() { MarkHandedOver(this); }
        Mark(const Mark&) { MarkHandedOver(this); }
        Mark(Mark&&) noexcept { MarkHandedOver(this); }
        Mark& operator=(const Mark&) = delete;
        Mark& operator=(Mark&&) = delete;
        // The call is freed after it ran, on either thread.
        ~Mark() { MarkTakenOver(this); }
        void taken() const { MarkTakenOver(this); }
        void handedBack() const { MarkHandedOver(this); }
    };

    Work work_;
    Mark mark_;
};

} // namespace platform::html
