#include "platform/background_share.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace hh {

namespace {
// Far enough below the frame's threads to leave them nearly all a
// processor's time, near enough that the work still ends in a second or so
// beside a game that draws flat out.
[[maybe_unused]] constexpr int kBackgroundNice = 10;
}  // namespace

void takeBackgroundShare() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // On Linux a nice value is a thread's own; a refusal leaves it as it was.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

}  // namespace hh
