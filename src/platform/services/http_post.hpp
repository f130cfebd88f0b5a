#pragma once
#include "platform/services/linked.hpp"
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace hh {

// The status of an HTTP status line ("HTTP/1.1 503 Busy" is 503), or nothing
// when the line is not one.
std::optional<int> statusOfLine(std::string_view line);

// One HTTP POST at a time, by libcurl, reading no more of the answer than its
// status line: never a body, so nothing to decompress or to hold, at most a
// few KB of interim (1xx) answers before it, and no line past libcurl's own
// bound of 100 KB. Every exchange, from resolving the host to the status,
// ends by its deadline whatever the server does, and at once on abort().
class HttpPost {
 public:
  HttpPost();
  ~HttpPost();
  HttpPost(const HttpPost&) = delete;
  HttpPost& operator=(const HttpPost&) = delete;

  // The final status the server answered with, or nothing when none came:
  // refused, cut off, garbled, past the deadline or aborted.
  std::optional<int> post(const std::string& url, const std::string& json, std::chrono::milliseconds deadline);
  // Any thread: ends the exchange in flight and every later one at once.
  void abort();

 private:
  void* multi_;  // libcurl's multi handle, kept out of this header
  std::atomic<bool> aborted_{false};
};

}  // namespace hh
