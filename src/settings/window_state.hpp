#pragma once
#include <glm/vec2.hpp>
#include <optional>

namespace hh {

// The window as the player left it: its size and place in points (while
// windowed) and whether it was fullscreen, kept across launches in the
// settings file's [window] table. A state without a place opens the window
// centred.
struct WindowState {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::optional<glm::ivec2> position = std::nullopt;
  bool operator==(const WindowState&) const = default;
};

// The sides a window may be kept at, in points.
inline constexpr int kSmallestWindowSide = 64, kLargestWindowSide = 16384;
// How far from the desktop's origin a kept place may lie, in points.
inline constexpr int kFarthestWindowPlace = 4 * kLargestWindowSide;

}  // namespace hh
