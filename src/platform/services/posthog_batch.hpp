#pragma once
#include "platform/services/linked.hpp"
#include <string>
#include <string_view>

#include "platform/sqlite/event_queue.hpp"

namespace hh {

// Who sends a PostHog batch: the project's key, and the anonymous id of this
// install, which stands for the player (see install_id.hpp).
struct PostHogSender {
  std::string key;
  std::string installId;
};

// The most queued events in one PostHog batch: one place is kept for the
// event that tells of drops, so that a batch never holds more than
// QueuedAnalytics::kBatch.
inline constexpr std::size_t kPostHogQueuedPerBatch = 24;

// A batch as PostHog's batch capture API ("/batch/") takes it:
//
//   {"api_key": "phc_...", "historical_migration": false, "batch": [
//     {"event": "select_content", "properties": {"distinct_id": "<install id>",
//       "$process_person_profile": false, "item_name": "Start", "version": "0.1"},
//      "timestamp": "2026-12-23T16:00:00Z"}, ...]}
//
// Each event is its stored name, parameters (texts), moment and version;
// "$process_person_profile": false keeps the server from building a person
// out of an id that stands for no one. A stored event without a name, which
// the server would refuse with the rest of its batch, is left out and told as
// dropped. The drops, with those the batch carries, go as one more event,
// "analytics_events_dropped" with a whole number "count", stamped `now`.
std::string postHogBatch(const EventQueue::Batch& batch, const PostHogSender& sender, std::string_view version,
                         std::string_view now);

}  // namespace hh
