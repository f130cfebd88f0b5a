/*
 * Steps a scene frame by frame, passing each frame's log lines to the hook after it.
 */
#include "players/headless_frames.hpp"

#include "platform/scene.hpp"

namespace hh {

std::int64_t runHeadless(Scene& scene, std::int64_t frames, const BeforeFrame& beforeFrame,
                         const AfterFrame& afterFrame) {
  Log::Taken lines;
  for (std::int64_t f = 1; f <= frames; ++f) {
    if (beforeFrame) beforeFrame(f);
    scene.frame();
    scene.log().take(lines);
    if (afterFrame && !afterFrame(f, lines.lines())) return f;
  }
  // A negative count runs nothing and reports 0.
  return frames < 0 ? 0 : frames;
}

}  // namespace hh
