// Any bytes as a body stored in the analytics queue, as another program
// could leave it: the event that goes out always carries the row's own id,
// holds no field but an event's, and can be written out; in a PostHog batch
// it goes as a named event of this install, or is told as dropped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/posthog_batch.hpp"
#include "platform/sqlite/queued_event.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const nlohmann::ordered_json event = hh::eventToSend(42, body);
  if (!event.is_object() || event.at("id") != 42) std::abort();
  for (const auto& [key, value] : event.items())
    if (key != "id" && key != "name" && key != "params" && key != "timestamp" && key != "version") std::abort();
  if (event.contains("params"))
    for (const auto& [key, value] : event["params"].items())
      if (!value.is_string()) std::abort();
  // Throws, and so fails, on anything that is not valid UTF-8.
  (void)event.dump();

  const std::string install = "3f2b8c1e-9d4a-4e7b-8a5c-1d2e3f4a5b6c";
  const auto batch = nlohmann::json::parse(
      hh::postHogBatch({{{42, std::string(body)}}, 0}, {"phc_k", install}, "0.1", "2026-12-23T16:00:00Z"));
  if (batch.at("api_key") != "phc_k" || batch.at("batch").size() != 1) std::abort();
  const auto& sent = batch["batch"][0];
  const auto& properties = sent.at("properties");
  if (!sent.at("event").is_string() || sent["event"].get<std::string>().empty()) std::abort();
  if (properties.at("distinct_id") != install || properties.at("$process_person_profile") != false) std::abort();
  const bool named = event.contains("name") && !event["name"].get<std::string>().empty();
  if (!named && (sent["event"] != "analytics_events_dropped" || properties.at("count") != 1)) std::abort();
  for (const auto& [key, value] : properties.items())
    if (key.starts_with('$') && key != "$process_person_profile") std::abort();
  return 0;
}
