#include "players/headless_frames.hpp"

#include "platform/scene.hpp"

namespace hh {

std::int64_t runHeadless(Scene& scene, std::int64_t frames, const BeforeFrame& beforeFrame,
                         const AfterFrame& afterFrame) {
  for (std::int64_t f = 1; f <= frames; ++f) {
    if (beforeFrame) beforeFrame(f);
    scene.frame();
    const std::vector<Log::Line> lines = scene.log().take();
    if (afterFrame && !afterFrame(f, lines)) return f;
  }
  return frames < 0 ? 0 : frames;
}

}  // namespace hh
