#pragma once
#include <string_view>

namespace hh {

// No analytics service is connected yet: reports go nowhere.
class AnalyticsManager {
 public:
  void report(std::string_view /*item*/) {}
};

}  // namespace hh
