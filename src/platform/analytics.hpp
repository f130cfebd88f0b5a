#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hh {

// What the analytics service's start-up check found.
enum class DependencyStatus {
  Available,
  // The event queue's file could not be opened: events are kept in memory
  // for this session only.
  UnavailableQueue,
  // The check has not completed.
  UnavailableOther,
};

constexpr std::string_view name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableQueue:
      return "UnavailableQueue";
    case DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

// The service's standard event and parameter names.
inline constexpr std::string_view kEventSelectContent = "select_content";
inline constexpr std::string_view kParameterItemName = "item_name";

struct EventParameter {
  std::string name;
  std::string value;
};

// An analytics service.
class Analytics {
 public:
  virtual ~Analytics() = default;
  // Checks what the service needs and fixes what it can; blocks while it
  // does, so callers run it off the frame thread. Safe on any thread.
  virtual DependencyStatus checkAndFixDependencies() = 0;
  // Any thread. Collection starts off.
  virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
  // Frame thread; returns at once.
  virtual void logEvent(std::string_view name, const std::vector<EventParameter>& parameters) = 0;
};

}  // namespace hh
