#pragma once
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace hh::ui {

// The portrait screen the widgets are laid out for, in reference pixels,
// and the same screen turned on its side, for windows wider than tall.
inline constexpr glm::vec2 kReference{1080.0f, 1920.0f};
inline constexpr glm::vec2 kWideReference{kReference.y, kReference.x};

// A box in window pixels, y up.
struct Box {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  bool inside(const Box& o) const {
    return min.x >= o.min.x - 0.5f && min.y >= o.min.y - 0.5f && max.x <= o.max.x + 0.5f && max.y <= o.max.y + 0.5f;
  }
};

// The edges of the window that the device keeps for itself (a notch, a
// rounded corner, a gesture bar), in pixels.
struct Insets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// The window the widgets are drawn in and tapped on: its drawable size and
// its insets. Without a window (the sim) it is a reference-sized phone.
struct Screen {
  glm::vec2 size = kReference;
  Insets insets;

  // The window less its insets; never smaller than one pixel.
  Box safeArea() const {
    const glm::vec2 lo{insets.left, insets.bottom};
    const glm::vec2 hi = glm::max(size - glm::vec2{insets.right, insets.top}, lo + 1.0f);
    return {lo, hi};
  }
  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace hh::ui
