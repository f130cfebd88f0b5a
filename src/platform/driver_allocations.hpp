#pragma once

// Under the leak checker (the sanitizer builds): what SDL, the sound system
// and the GL driver allocate for themselves and keep until the process ends is not ours to
// free. While a DriverAllocations lives, what this thread allocates is not
// counted as leaked.
#if defined(__SANITIZE_ADDRESS__)
#define HH_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HH_LEAK_CHECKER 1
#endif
#endif

#ifdef HH_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace hh {

#ifdef HH_LEAK_CHECKER
using DriverAllocations = __lsan::ScopedDisabler;
#else
struct DriverAllocations {
  DriverAllocations() {}  // user-provided, so that an unused one draws no warning
};
#endif

}  // namespace hh
