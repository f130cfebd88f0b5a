/*
 * Takes the text from the front, one byte or one whole UTF-8 sequence at a time, and appends each
 * to the result as it stands or as an escape.
 */
#include "platform/printable.hpp"

#include <fmt/format.h>

#include "platform/utf8.hpp"

namespace hh {

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    // Unsigned, so that bytes from 0x80 up compare as large values rather than negative ones.
    const auto c = static_cast<unsigned char>(text.front());
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      text.remove_prefix(1);
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; text.remove_prefix(1); continue;
      case '\r': out += "\\r"; text.remove_prefix(1); continue;
      case '\t': out += "\\t"; text.remove_prefix(1); continue;
      default: break;
    }
    char32_t codePoint = 0;
    // Zero marks a byte to be escaped alone, such as 0x1b, written \x1b; reading then goes on at
    // the very next byte.
    const std::size_t length = c >= 0x80 ? utf8Sequence(text, codePoint) : 0;
    if (length == 0) {
      out += fmt::format("\\x{:02x}", c);
      text.remove_prefix(1);
    } else if (codePoint < 0xa0 || codePoint == 0x2028 || codePoint == 0x2029) {
      // The C1 controls: some terminals take U+009B as the start of a command.
      out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(codePoint));
      text.remove_prefix(length);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace hh
