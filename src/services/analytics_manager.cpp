/*
 * Runs the service's dependency check on a thread of its own and, without waiting for it, sends
 * each reported item as an event and keeps a copy for takeReported.
 */
#include "services/analytics_manager.hpp"

namespace hh {

namespace {

void makeRoom(std::vector<std::string>& items) {
  items.reserve(AnalyticsManager::kReportedRoom);
}

}  // namespace

AnalyticsManager::AnalyticsManager(Scene& scene, Analytics& analytics)
    : scene_(scene), analytics_(analytics), parameters_{{std::string(kParameterItemName), std::string()}} {
  parameters_.front().value.reserve(kItemRoom);
  makeRoom(reported_);
}

void AnalyticsManager::start() {
  check_ = jthread([this] {
    dependencyStatus = analytics_.checkAndFixDependencies();
    if (dependencyStatus == DependencyStatus::Available)
      InitializeAnalytics();
    else
      scene_.log().error("Could not resolve all analytics dependencies: " + std::string(name(dependencyStatus)));
  });
}

void AnalyticsManager::awaitDependencyCheck() {
  if (check_.joinable()) check_.join();
}

void AnalyticsManager::InitializeAnalytics() {
  scene_.log().info("Enabling data collection.");
  analytics_.setAnalyticsCollectionEnabled(true);
  analyticsInitialized = true;
}

void AnalyticsManager::report(std::string_view item) {
  parameters_.front().value.assign(item);
  analytics_.logEvent(kEventSelectContent, parameters_);
  // The oldest item makes way, so the list never outgrows its reserved room: a 17th report without
  // a take drops the first.
  if (reported_.size() == kReportedRoom) reported_.erase(reported_.begin());
  reported_.emplace_back(item);
}

// Swaps the lists, so the caller's old storage serves the next reports. It is cleared first, or
// its old items would count as newly reported; makeRoom allocates only if that storage is too
// small.
void AnalyticsManager::takeReported(std::vector<std::string>& into) {
  into.clear();
  std::swap(into, reported_);
  makeRoom(reported_);
}

std::vector<std::string> AnalyticsManager::takeReported() {
  std::vector<std::string> taken;
  takeReported(taken);
  return taken;
}

}  // namespace hh
