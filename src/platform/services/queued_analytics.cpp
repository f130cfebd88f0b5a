#include "platform/services/queued_analytics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/services/install_id.hpp"
#include "platform/sqlite/queued_event.hpp"

namespace hh {

namespace {

// "2026-12-23T16:00:00Z" and its end.
using Stamp = std::array<char, 24>;

// Worked out from the calendar, not through the C library's local time,
// which follows the machine's zone.
std::string_view utcStamp(std::chrono::system_clock::time_point t, Stamp& into) {
  const auto day = std::chrono::floor<std::chrono::days>(t);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(t - day)};
  const auto written = fmt::format_to_n(into.data(), into.size(), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z",
                                        static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                                        static_cast<unsigned>(date.day()), time.hours().count(),
                                        time.minutes().count(), time.seconds().count());
  return {into.data(), std::min(written.size, into.size())};
}

std::string utcStamp(std::chrono::system_clock::time_point t) {
  Stamp stamp;
  return std::string(utcStamp(t, stamp));
}

// Texts JSON writes as they are but for a quote and a backslash: printable
// ASCII, as every name, item and version of the game is.
bool plain(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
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
  // Longer than any event the game reports.
  body_.reserve(512);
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

std::string_view QueuedAnalytics::eventBody(std::string_view name, const std::vector<EventParameter>& parameters,
                                            std::string_view timestamp) {
  const bool allPlain = plain(name) && plain(timestamp) && plain(version_) &&
                        std::all_of(parameters.begin(), parameters.end(),
                                    [](const EventParameter& p) { return plain(p.name) && plain(p.value); });
  if (allPlain) {
    // Written as the JSON library writes it, into kept storage, so that an
    // event allocates nothing.
    body_.clear();
    body_ += "{\"name\":";
    appendQuoted(body_, name);
    body_ += ",\"params\":{";
    for (const EventParameter& p : parameters) {
      if (&p != &parameters.front()) body_ += ',';
      appendQuoted(body_, p.name);
      body_ += ':';
      appendQuoted(body_, p.value);
    }
    body_ += "},\"timestamp\":";
    appendQuoted(body_, timestamp);
    body_ += ",\"version\":";
    appendQuoted(body_, version_);
    body_ += '}';
    return body_;
  }
  nlohmann::ordered_json event;
  event["name"] = name;
  auto params = nlohmann::ordered_json::object();
  for (const EventParameter& p : parameters) params[p.name] = p.value;
  event["params"] = params;
  event["timestamp"] = timestamp;
  event["version"] = version_;
  body_ = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return body_;
}

void QueuedAnalytics::logEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
  Stamp stamp;
  queue_.push(eventBody(name, parameters, utcStamp(std::chrono::system_clock::now(), stamp)));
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
