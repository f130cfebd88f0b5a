/*
 * Builds the outgoing event afresh, copying across only known fields of the right type, in the
 * order they are sent.
 */
#include "platform/sqlite/queued_event.hpp"

namespace hh {

nlohmann::ordered_json eventToSend(std::int64_t id, std::string_view storedBody) {
  nlohmann::ordered_json event{{"id", id}};
  if (storedBody.size() > kLongestEventBody) return event;
  // With exceptions off, malformed text gives a discarded value, which is no object, so the id
  // goes alone.
  const auto stored = nlohmann::json::parse(storedBody, nullptr, false);
  if (!stored.is_object()) return event;
  const auto text = [&](const char* key) {
    const auto found = stored.find(key);
    if (found != stored.end() && found->is_string()) event[key] = *found;
  };
  text("name");
  if (const auto params = stored.find("params"); params != stored.end() && params->is_object()) {
    auto kept = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params->items())
      if (value.is_string()) kept[key] = value;
    // Params holding no texts, such as {"n": 3}, still go out, as an empty object.
    event["params"] = kept;
  }
  text("timestamp");
  text("version");
  return event;
}

}  // namespace hh
