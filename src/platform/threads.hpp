#pragma once
// Whether this build has threads, and the two thread types the game uses
// where the standard library lacks them. A page served without cross-origin
// isolation runs on one thread: there std::thread throws and an async task
// never starts, so what the desktop hands to a thread runs on the caller's.
#include <future>
#include <thread>
#include <utility>

namespace hh {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

// For std::async: a thread of its own where there are threads, else run
// by whoever asks for the result.
inline constexpr std::launch kOwnThread = kHaveThreads ? std::launch::async : std::launch::deferred;

#if defined(__cpp_lib_jthread)
using std::jthread;
using std::stop_token;
#else
// libc++ 13 has neither. Only the thread-less build lacks them, so the work
// runs at once, on this thread, and is never asked to stop.
static_assert(!kHaveThreads, "a build with threads needs std::jthread");

class stop_token {
 public:
  bool stop_requested() const noexcept { return false; }
};

class jthread {
 public:
  jthread() = default;
  template <class F>
  explicit jthread(F&& f) {
    if constexpr (std::is_invocable_v<F, stop_token>)
      std::forward<F>(f)(stop_token{});
    else
      std::forward<F>(f)();
  }
  bool joinable() const noexcept { return false; }
  void join() {}
  void request_stop() noexcept {}
};
#endif

}  // namespace hh
