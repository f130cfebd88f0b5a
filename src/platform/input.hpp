#pragma once
#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

namespace hh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};  // pixels, y up
};

enum class Key { Left, Right, Up, Down, Escape, Enter, Space };

// The player's input for one frame: the touches and the keys pressed down in
// it. A source (the sim's input file, the window) fills it before the frame.
class Input {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyDown(Key k) const { return keys_[static_cast<std::size_t>(k)]; }

  void addTouch(Touch t) { touches_.push_back(t); }
  void pressKey(Key k) { keys_[static_cast<std::size_t>(k)] = true; }
  // Takes out the touches that taken(touch) claims, asked oldest first.
  template <class F>
  void removeTouches(F&& taken) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i)
      if (!taken(touches_[i])) touches_[kept++] = touches_[i];
    touches_.resize(kept);
  }
  void clearFrame() {
    touches_.clear();
    keys_ = {};
  }

 private:
  std::vector<Touch> touches_;
  std::array<bool, 7> keys_{};
};

}  // namespace hh
