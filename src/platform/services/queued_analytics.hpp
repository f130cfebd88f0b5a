#pragma once
#include "platform/services/linked.hpp"
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics.hpp"
#include "platform/log.hpp"
#include "platform/services/posthog_batch.hpp"
#include "platform/sqlite/event_queue.hpp"
#include "settings/endpoint.hpp"
#include "settings/settings.hpp"

namespace hh {

// How the uploader paces itself against a server that is down or refuses.
struct UploadTiming {
  std::chrono::milliseconds firstRetry{1000};
  std::chrono::milliseconds longestRetry{60'000};
  // For one whole exchange, from resolving the host to the status of the
  // answer.
  std::chrono::milliseconds deadline{5000};
};

// Our analytics service. Every event goes into a durable queue on this
// machine, carrying only its name, parameters, the time (UTC) and the game's
// version: nothing that tells who plays or on what. With an upload endpoint
// and collection switched on, the uploader sends the oldest events in
// batches of at most kBatch as one JSON object,
//
//   {"dropped": 0, "events": [{"id": 7, "name": "select_content",
//     "params": {"item_name": "Start"}, "timestamp": "2026-12-23T16:00:00Z",
//     "version": "0.1"}, ...]}
//
// by POST (in the "posthog" format, as PostHog's batch capture API takes it
// instead, see posthog_batch.hpp, with the anonymous id of this install kept
// beside the queue's file, made the first time that format is used), and
// takes a batch off the queue only once the server answered 2xx. The key is
// written into the request and nowhere else. "dropped" counts the events
// dropped since the last batch the server took, each told once. A failure
// waits firstRetry, doubling up to longestRetry, and sends the same batch
// again; events keep queueing meanwhile, and wait for the next launch if the
// game quits first. Without an endpoint nothing is sent. The uploader is the build's own: a thread of its
// own on the desktop, which also writes the events into the queue's file, the
// browser's fetch between frames on the web. Nothing it meets, from the
// network or the file, reaches the frame or ends the game.
class QueuedAnalytics final : public Analytics {
 public:
  static constexpr std::size_t kBatch = 25;

  // Without a queue file the events are kept in memory, for a run that saves
  // nothing; the uploader runs only with an endpoint that is a valid
  // address. The queue's lines go to the log, which must outlive this.
  QueuedAnalytics(const std::optional<std::filesystem::path>& queueFile, const AnalyticsUpload& upload,
                  std::string gameVersion, Log& log, UploadTiming timing = {},
                  std::size_t capacity = EventQueue::kCapacity);
  // Stops the uploader at once: an exchange in flight is cut off, and its
  // batch stays queued.
  ~QueuedAnalytics() override;
  QueuedAnalytics(const QueuedAnalytics&) = delete;
  QueuedAnalytics& operator=(const QueuedAnalytics&) = delete;

  // Available when the queue keeps its events in its file (or was given
  // none). A bad settings file is no concern of the check: it has said so
  // itself, and the game runs on the default settings, which send nothing.
  DependencyStatus checkAndFixDependencies() override;
  void setAnalyticsCollectionEnabled(bool enabled) override;
  // Never waits on the queue's file or the network.
  void logEvent(std::string_view name, const std::vector<EventParameter>& parameters) override;

  EventQueue& queue() { return queue_; }
  // The queued text of an event, as the JSON library writes it; good until
  // the next call. Frame thread.
  std::string_view eventBody(std::string_view name, const std::vector<EventParameter>& parameters,
                             std::string_view timestamp);

 private:
  // The uploader, its stop and these two are the build's own
  // (queued_analytics_upload.cpp).
  class Uploader;
  struct Stop {
    void operator()(Uploader* uploader) const;
  };
  void startUploader();
  void wakeUploader();

  // The queued events one batch takes, and the JSON object that carries it.
  std::size_t eventsPerBatch() const;
  std::string bodyOf(const EventQueue::Batch& batch) const;

  Log& log_;
  EventQueue queue_;
  bool wantsFile_;
  std::optional<Endpoint> endpoint_;
  AnalyticsFormat format_;
  PostHogSender sender_;  // for the "posthog" format only
  std::string version_;
  std::string body_;  // the last event's text, its storage kept for the next
  UploadTiming timing_;
  std::atomic<bool> collecting_{false};
  std::unique_ptr<Uploader, Stop> uploader_;  // last: stopped before anything it uses goes
};

}  // namespace hh
