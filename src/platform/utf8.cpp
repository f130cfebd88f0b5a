/*
 * Decodes the first UTF-8 sequence of a text and returns its length in bytes, or 0 when it is
 * empty, malformed or cut short. The code point may be overwritten even then, so check the length
 * first.
 */
#include "platform/utf8.hpp"

namespace hh {

std::size_t utf8Sequence(std::string_view text, char32_t& codePoint) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, codePoint = lead & 0x1f, lowest = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, codePoint = lead & 0x0f, lowest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, codePoint = lead & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3f);
  }
  const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
  // Refuses overlong forms: e0 80 80 decodes to 0, below the 0x800 that three bytes must reach.
  return codePoint < lowest || codePoint > 0x10ffff || surrogate ? 0 : length;
}

}  // namespace hh
