#include "platform/services/posthog_batch.hpp"

#include <nlohmann/json.hpp>

#include "platform/sqlite/queued_event.hpp"

namespace hh {

namespace {

using nlohmann::ordered_json;

// "2026-12-23T16:00:00Z", as the game stamps its events: a stored stamp of
// any other shape is left out, and the server takes the time it arrives.
bool isStamp(std::string_view s) {
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  if (s.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (kShape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != kShape[i]) return false;
  return true;
}

// A parameter that would speak for the server's own fields ("$set" changes a
// person, "distinct_id" would be another install) never goes out.
bool isOwnParameter(const std::string& name) {
  return !name.empty() && name[0] != '$' && name != "distinct_id" && name != "version";
}

ordered_json propertiesOf(const PostHogSender& sender) {
  return {{"distinct_id", sender.installId}, {"$process_person_profile", false}};
}

}  // namespace

std::string postHogBatch(const EventQueue::Batch& batch, const PostHogSender& sender, std::string_view version,
                         std::string_view now) {
  auto events = ordered_json::array();
  std::int64_t dropped = batch.dropped;
  for (const EventQueue::Event& e : batch.events) {
    const ordered_json stored = eventToSend(e.id, e.body);
    const auto name = stored.find("name");
    if (name == stored.end() || name->get_ref<const std::string&>().empty()) {
      ++dropped;
      continue;
    }
    ordered_json properties = propertiesOf(sender);
    if (const auto params = stored.find("params"); params != stored.end())
      for (const auto& [key, value] : params->items())
        if (isOwnParameter(key)) properties[key] = value;
    if (const auto v = stored.find("version"); v != stored.end()) properties["version"] = *v;
    ordered_json event{{"event", *name}, {"properties", properties}};
    if (const auto stamp = stored.find("timestamp");
        stamp != stored.end() && isStamp(stamp->get_ref<const std::string&>()))
      event["timestamp"] = *stamp;
    events.push_back(event);
  }
  if (dropped > 0) {
    ordered_json properties = propertiesOf(sender);
    properties["count"] = dropped;
    properties["version"] = version;
    events.push_back({{"event", "analytics_events_dropped"}, {"properties", properties}, {"timestamp", now}});
  }
  const ordered_json body{{"api_key", sender.key}, {"historical_migration", false}, {"batch", events}};
  return body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace hh
