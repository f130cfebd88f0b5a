#include "platform/services/queued_analytics.hpp"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace hh {

namespace {

// Worked out from the calendar, not through the C library's local time,
// which follows the machine's zone.
std::string utcStamp(std::chrono::system_clock::time_point t) {
  const auto day = std::chrono::floor<std::chrono::days>(t);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(t - day)};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

}  // namespace

QueuedAnalytics::QueuedAnalytics(const std::optional<std::filesystem::path>& queueFile, const std::string& endpoint,
                                 std::string gameVersion, UploadTiming timing)
    : queue_(queueFile),
      endpoint_(parseEndpoint(endpoint)),
      version_(std::move(gameVersion)),
      timing_(timing) {
  if (endpoint_) startUploader();
}

QueuedAnalytics::~QueuedAnalytics() = default;

DependencyStatus QueuedAnalytics::checkAndFixDependencies() {
  if (!queue_.problem().empty()) return DependencyStatus::UnavailableQueue;
  return DependencyStatus::Available;
}

void QueuedAnalytics::setAnalyticsCollectionEnabled(bool enabled) {
  collecting_ = enabled;
  wakeUploader();
}

void QueuedAnalytics::logEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
  nlohmann::ordered_json event;
  event["name"] = name;
  auto params = nlohmann::ordered_json::object();
  for (const EventParameter& p : parameters) params[p.name] = p.value;
  event["params"] = params;
  event["timestamp"] = utcStamp(std::chrono::system_clock::now());
  event["version"] = version_;
  queue_.push(event.dump());
  wakeUploader();
}

std::string QueuedAnalytics::bodyOf(const std::vector<EventQueue::Event>& batch) {
  nlohmann::ordered_json body;
  body["dropped"] = queue_.dropped();
  auto events = nlohmann::ordered_json::array();
  for (const EventQueue::Event& e : batch) {
    nlohmann::ordered_json event{{"id", e.id}};
    // A body that does not parse (this game never writes one) goes as its id alone.
    auto stored = nlohmann::ordered_json::parse(e.body, nullptr, false);
    if (stored.is_object()) event.update(stored);
    events.push_back(event);
  }
  body["events"] = events;
  return body.dump();
}

}  // namespace hh
