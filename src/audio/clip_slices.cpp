/*
 * Steps through the clip names, making each effect whole and the music in pieces across calls.
 */
#include "audio/clip_slices.hpp"

#include <string>

#include "audio/clips.hpp"

namespace hh {

void ClipSlices::makeNext(std::size_t musicSamples) {
  if (done()) return;
  const std::string_view name = clips::names()[next_];
  if (name != clips::kMusic) {
    output_.addClip(std::string(name), clips::make(name));
    ++next_;
    return;
  }
  if (!music_) music_ = clips::musicMaker();
  // Until the music is finished next_ stays put, so the next call resumes the same maker.
  if (!music_->make(musicSamples)) return;
  output_.addClip(std::string(name), music_->take());
  music_.reset();
  ++next_;
}

bool ClipSlices::done() const { return next_ >= clips::names().size(); }

}  // namespace hh
