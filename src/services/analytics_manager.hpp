#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hh {

// The analytics reports of the game's moments of play. Every item is kept in
// the order reported, so that the sim's trace and the tests can read them
// back; a real analytics service goes behind the same report call.
class AnalyticsManager {
 public:
  void report(std::string_view item) { reported_.emplace_back(item); }
  // The items reported since the last call, oldest first.
  std::vector<std::string> takeReported() { return std::exchange(reported_, {}); }

 private:
  std::vector<std::string> reported_;
};

}  // namespace hh
