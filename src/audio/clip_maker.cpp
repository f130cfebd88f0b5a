#include "audio/clip_maker.hpp"

#include "audio/clips.hpp"
#include "platform/background_share.hpp"

namespace hh {

ClipMaker::ClipMaker(AudioOutput& output)
    : worker_([&output](stop_token stop) {
        // Made while the game draws its first frames: the frames go first.
        takeBackgroundShare();
        for (std::string_view name : clips::names()) {
          if (stop.stop_requested()) return;
          output.addClip(std::string(name), clips::make(name));
        }
      }) {}

}  // namespace hh
