#include "services/analytics_manager.hpp"

namespace hh {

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
  analytics_.logEvent(kEventSelectContent, {{std::string(kParameterItemName), std::string(item)}});
  reported_.emplace_back(item);
}

std::vector<std::string> AnalyticsManager::takeReported() { return std::exchange(reported_, {}); }

}  // namespace hh
