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
  AnalyticsManager(Scene& scene, Analytics& analytics);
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
  // The items reported since the last take, in order, into `into`, whose
  // storage the next reports are written into, so that taking them every
  // frame allocates nothing. Only the last kReportedRoom are kept, so that a
  // game that never takes them (play) holds no more.
  void takeReported(std::vector<std::string>& into);
  std::vector<std::string> takeReported();

  // Room made at the start for the items reported between two takes (the
  // item names are short fixed texts, held inside their strings), and for
  // the longest item name in the event's parameter.
  static constexpr std::size_t kReportedRoom = 16;
  static constexpr std::size_t kItemRoom = 32;

 private:
  Scene& scene_;
  Analytics& analytics_;
  // Atomic only so that a reader on another thread (a test) reads a whole value.
  std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
  std::atomic<bool> analyticsInitialized{false};
  // The one select-content parameter, its value written over at each
  // report, so that reporting allocates nothing.
  std::vector<EventParameter> parameters_;
  std::vector<std::string> reported_;
  jthread check_;  // last: joined before the fields it writes go
};

}  // namespace hh
