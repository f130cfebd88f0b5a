#pragma once
#include "platform/analytics.hpp"

namespace hh {

// No analytics service: everything is available and every event is dropped.
class NullAnalytics final : public Analytics {
 public:
  DependencyStatus checkAndFixDependencies() override { return DependencyStatus::Available; }
  void setAnalyticsCollectionEnabled(bool) override {}
  void logEvent(std::string_view, const std::vector<EventParameter>&) override {}
};

}  // namespace hh
