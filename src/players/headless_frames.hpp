#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/log.hpp"

namespace hh {

class Scene;

// What a run with no window does around each of the scene's frames: the
// frame's input before it, and after it a look at the frame just run, with
// the log lines it wrote. Returning false ends the run after that frame.
using BeforeFrame = std::function<void(std::int64_t frame)>;
using AfterFrame = std::function<bool(std::int64_t frame, std::span<const Log::Line> lines)>;

// The frame loop of every run with no window (the sim, the soak, the monkey,
// the benches' recorded runs): frames 1 to `frames` of a started scene, each
// at the scene's own fixed frame time, the log emptied after every frame.
// Either hook may be empty. Returns the frames run.
std::int64_t runHeadless(Scene& scene, std::int64_t frames, const BeforeFrame& beforeFrame,
                         const AfterFrame& afterFrame = {});

}  // namespace hh
