// Any bytes as a --set argument: a setting typed by the key table, or one
// clear message, never a crash or a raw control character; an integer key
// never takes a value that does not read back as the same digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/saved_setting.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  try {
    const hh::SavedSetting s = hh::parseSavedSetting(raw);
    const std::string value = raw.substr(raw.find('=') + 1);
    const std::size_t digits = value.starts_with('-') ? 1 : 0;
    if (s.number && (value.size() == digits || value.find_first_not_of("0123456789", digits) != std::string::npos ||
                     std::stoll(value) != *s.number))
      std::abort();
  } catch (const std::invalid_argument& e) {
    for (const char* c = e.what(); *c; ++c)
      if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) std::abort();
  }
  return 0;
}
