#pragma once
// How many times the processor time of the same work a ThreadSanitizer build (KORDO_TSAN) takes:
// limits on our own processor time are this much larger there. One everywhere else.

namespace platform {

#if defined(KORDO_TSAN)
inline constexpr double kSanitizerSlowdown = 10;
#else
inline constexpr double kSanitizerSlowdown = 1;
#endif

} // namespace platform
