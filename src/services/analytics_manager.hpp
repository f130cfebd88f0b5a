#pragma once
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.hpp"
#include "platform/component.hpp"
#include "platform/scene.hpp"
#include "platform/threads.hpp"

namespace hh {

// Starts the analytics service and reports the moments of play to it, each
// as a select-content event with the moment's item name. Reports never wait
// for the start-up check, nor ask how it went.
class AnalyticsManager : public Component {
 public:
  AnalyticsManager(Scene& scene, Analytics& analytics) : scene_(scene), analytics_(analytics) {}
  // Waits for the start-up check, which writes into this component.
  ~AnalyticsManager() override = default;
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  // Runs the dependency check on a thread of its own (at once, where the
  // build has no threads). Its completion touches
  // only dependencyStatus, analyticsInitialized, the log and the service's
  // collection switch, none of which the frame thread reads.
  void start() override;
  void InitializeAnalytics();
  bool isAnalyticsEnabled() const { return analyticsInitialized; }
  // Blocks until the start-up check has completed: for runs that must write
  // the same log in the same frames every time (sim, tests).
  void awaitDependencyCheck();

  void report(std::string_view item);
  // The items reported since the last call, in order.
  std::vector<std::string> takeReported();

 private:
  Scene& scene_;
  Analytics& analytics_;
  // Atomic only so that a reader on another thread (a test) reads a whole value.
  std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
  std::atomic<bool> analyticsInitialized{false};
  std::vector<std::string> reported_;
  jthread check_;  // last: joined before the fields it writes go
};

}  // namespace hh
