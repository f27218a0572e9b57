/*
 * Passes each mark to ThreadSanitizer as a release or acquire on the given address; in other
 * builds both functions only discard their argument.
 */
#include "platform/threads/HandOver.h"

#if defined(KORDO_TSAN)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

void MarkHandedOver(const void* what) {
#if defined(KORDO_TSAN)
    __tsan_release(const_cast<void*>(what));
#else
    (void)what;
#endif
}

void MarkTakenOver(const void* what) {
#if defined(KORDO_TSAN)
    __tsan_acquire(const_cast<void*>(what));
#else
    (void)what;
#endif
}

} // namespace platform
