#pragma once
#include "platform/sqlite/linked.hpp"
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace hh {

// The longest stored body read back: this game writes a few hundred bytes.
inline constexpr std::size_t kLongestEventBody = 4096;

// The event that goes out for a row of the queue: always the row's own id,
// then the name, the parameters (texts only), the moment and the version
// from its stored body. The file may have been written by another program,
// so anything else the body holds is left out, and a body that is not such
// an object, or is longer than kLongestEventBody, goes as its id alone.
nlohmann::ordered_json eventToSend(std::int64_t id, std::string_view storedBody);

}  // namespace hh
