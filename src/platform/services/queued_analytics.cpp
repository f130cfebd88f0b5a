#include "platform/services/queued_analytics.hpp"

#include <fmt/format.h>
#include <httplib.h>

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
                                 bool settingsValid, std::string gameVersion, UploadTiming timing)
    : queue_(queueFile),
      endpoint_(parseEndpoint(endpoint)),
      settingsValid_(settingsValid),
      version_(std::move(gameVersion)),
      timing_(timing) {
  if (endpoint_) uploader_ = std::jthread([this](std::stop_token stop) { upload(stop); });
}

QueuedAnalytics::~QueuedAnalytics() {
  uploader_.request_stop();
  if (uploader_.joinable()) uploader_.join();
}

DependencyStatus QueuedAnalytics::checkAndFixDependencies() {
  if (!queue_.problem().empty()) return DependencyStatus::UnavailableQueue;
  if (!settingsValid_) return DependencyStatus::UnavailableSettings;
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

void QueuedAnalytics::wakeUploader() {
  // Taking the lock orders this with the uploader's check, so no wake-up is lost.
  { std::lock_guard lock(wakeMutex_); }
  wake_.notify_all();
}

void QueuedAnalytics::upload(std::stop_token stop) {
  auto retry = timing_.firstRetry;
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(wakeMutex_);
      if (!wake_.wait(lock, stop, [this] { return collecting_ && queue_.size() > 0; })) return;
    }
    const std::vector<EventQueue::Event> batch = queue_.oldest(kBatch);
    if (batch.empty()) continue;
    if (send(batch)) {
      queue_.removeThrough(batch.back().id);
      retry = timing_.firstRetry;
      continue;
    }
    std::unique_lock lock(wakeMutex_);
    wake_.wait_for(lock, stop, retry, [] { return false; });
    retry = std::min(retry * 2, timing_.longestRetry);
  }
}

bool QueuedAnalytics::send(const std::vector<EventQueue::Event>& batch) {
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

  httplib::Client client(endpoint_->origin);
  const auto seconds = [](std::chrono::milliseconds ms) {
    return std::pair{static_cast<time_t>(ms.count() / 1000), static_cast<time_t>((ms.count() % 1000) * 1000)};
  };
  const auto [s, us] = seconds(timing_.timeout);
  client.set_connection_timeout(s, us);
  client.set_read_timeout(s, us);
  client.set_write_timeout(s, us);
  const httplib::Result result = client.Post(endpoint_->path, body.dump(), "application/json");
  return result && result->status >= 200 && result->status < 300;
}

}  // namespace hh
