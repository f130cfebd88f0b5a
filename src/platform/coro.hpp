#pragma once
// The one place that knows where the coroutine library lives: libc++ builds
// that predate C++20 coroutines only ship the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace hh::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hh::coro
#else
#include <experimental/coroutine>
namespace hh::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hh::coro
#endif
