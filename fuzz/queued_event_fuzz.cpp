// Any bytes as a body stored in the analytics queue, as another program
// could leave it: the event that goes out always carries the row's own id,
// holds no field but an event's, and can be written out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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
  return 0;
}
