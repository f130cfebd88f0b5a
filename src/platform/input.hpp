#pragma once
#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace hh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};  // pixels, y up
};

// Escape is the back key; Pause pauses a run and resumes it.
enum class Key { Left, Right, Up, Down, Escape, Enter, Space, Pause };
// What a frame's keys were pressed on, when a player's hand pressed them.
enum class KeySource { None, Keyboard, Pad };

// The player's input for one frame: the touches, the keys pressed down in it
// and the buttons tapped by name. A source (the sim's input file, the
// window, the autopilot) fills it before the frame.
class Input {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyDown(Key k) const { return keys_[static_cast<std::size_t>(k)]; }

  void addTouch(Touch t) { touches_.push_back(t); }
  void pressKey(Key k) { keys_[static_cast<std::size_t>(k)] = true; }
  // Takes a press out of the frame, for the user interface that acted on it.
  void takeKey(Key k) { keys_[static_cast<std::size_t>(k)] = false; }
  KeySource keySource() const { return keySource_; }
  void setKeySource(KeySource from) { keySource_ = from; }
  // A tap on a button named rather than placed, for a player made of code:
  // it is released at the user interface's turn, as a touch is. The name
  // must outlive the frame (a widget's own name does).
  void tapButton(std::string_view name) { buttonTaps_.push_back(name); }
  const std::vector<std::string_view>& buttonTaps() const { return buttonTaps_; }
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
    buttonTaps_.clear();
    keys_ = {};
    keySource_ = KeySource::None;
  }

 private:
  std::vector<Touch> touches_;
  std::vector<std::string_view> buttonTaps_;
  std::array<bool, 8> keys_{};
  KeySource keySource_ = KeySource::None;
};

}  // namespace hh
