#pragma once

namespace hh {

// The game steps in fixed frames of this length, whatever the display's
// rate: the window draws between steps, and a seed plays the same on every
// machine. The sim's --dt is the only other frame time a scene is given.
inline constexpr float kFrameTime = 1.0f / 60.0f;

}  // namespace hh
