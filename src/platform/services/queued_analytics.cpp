#include "platform/services/queued_analytics.hpp"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/services/install_id.hpp"
#include "platform/sqlite/queued_event.hpp"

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

QueuedAnalytics::QueuedAnalytics(const std::optional<std::filesystem::path>& queueFile, const AnalyticsUpload& upload,
                                 std::string gameVersion, Log& log, UploadTiming timing, std::size_t capacity)
    : log_(log),
      queue_(queueFile, log, capacity),
      wantsFile_(queueFile.has_value()),
      endpoint_(parseEndpoint(upload.endpoint)),
      format_(upload.format),
      version_(std::move(gameVersion)),
      timing_(timing) {
  if (!endpoint_) return;
  // The id is made only for a format that carries it.
  if (format_ == AnalyticsFormat::PostHog) {
    const auto idFile = queueFile ? std::optional(installIdFile(queueFile->parent_path())) : std::nullopt;
    sender_ = {upload.key, keptInstallId(idFile, log)};
  }
  startUploader();
}

QueuedAnalytics::~QueuedAnalytics() = default;

DependencyStatus QueuedAnalytics::checkAndFixDependencies() {
  if (wantsFile_ && !queue_.savesToFile()) return DependencyStatus::UnavailableQueue;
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
  queue_.push(event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  // The uploader writes the queue's file itself; without one, the file is
  // written here, which never waits for it.
  if (uploader_)
    wakeUploader();
  else
    queue_.write();
}

static_assert(kPostHogQueuedPerBatch < QueuedAnalytics::kBatch, "a PostHog batch keeps a place for its drops");

std::size_t QueuedAnalytics::eventsPerBatch() const {
  return format_ == AnalyticsFormat::PostHog ? kPostHogQueuedPerBatch : kBatch;
}

std::string QueuedAnalytics::bodyOf(const EventQueue::Batch& batch) const {
  if (format_ == AnalyticsFormat::PostHog)
    return postHogBatch(batch, sender_, version_, utcStamp(std::chrono::system_clock::now()));
  nlohmann::ordered_json body;
  body["dropped"] = batch.dropped;
  auto events = nlohmann::ordered_json::array();
  for (const EventQueue::Event& e : batch.events) events.push_back(eventToSend(e.id, e.body));
  body["events"] = events;
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hh
