/*
 * Copies a text in one pass, jumping over its tags.
 */
#include "platform/ui/rich_text.hpp"

namespace hh::ui {

std::string withoutMarkup(std::string_view rich) {
  std::string plain;
  plain.reserve(rich.size());
  for (std::size_t i = 0; i < rich.size(); ++i) {
    if (rich[i] == '<') {
      const std::size_t close = rich.find('>', i);
      if (close != std::string_view::npos) {
        // The loop's own step then moves past the '>'.
        i = close;
        continue;
      }
    }
    plain += rich[i];
  }
  return plain;
}

}  // namespace hh::ui
