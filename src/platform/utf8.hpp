#pragma once
#include <cstddef>
#include <string_view>

namespace hh {

// The length of the well-formed UTF-8 sequence at the start of `text`, with
// its code point (an ASCII byte is one of its own), or 0 when the text starts
// with none (a stray byte, an overlong form, a surrogate, past U+10FFFF, cut
// short, or no text at all).
std::size_t utf8Sequence(std::string_view text, char32_t& codePoint);

// The code points of the text, a stray byte as one U+FFFD each.
template <class Visit>
void forEachCodePoint(std::string_view text, Visit&& visit) {
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = utf8Sequence(text, c);
    visit(length == 0 ? U'\ufffd' : c);
    text.remove_prefix(length == 0 ? 1 : length);
  }
}

}  // namespace hh
