/*
 * Walks the clip names with one index, making a whole clip per call and handing it to the output.
 */
#include "app/web/clip_slices.hpp"

#include <string>

#include "audio/clips.hpp"

namespace hh {

void ClipSlices::makeNext() {
  if (done()) return;
  const std::string_view name = clips::names()[next_++];
  output_.addClip(std::string(name), clips::make(name));
}

bool ClipSlices::done() const { return next_ >= count(); }

std::size_t ClipSlices::count() const { return clips::names().size(); }

}  // namespace hh
