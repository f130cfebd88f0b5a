#pragma once
#include "platform/sdl/linked.hpp"

#include <SDL.h>

#include <array>
#include <deque>
#include <map>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/input.hpp"

namespace hh::sdl {

// Turns window events into the game's input. The first finger down is the
// touch (others are ignored until it lifts); the left mouse button held and
// dragged plays as that same touch, so a mouse swipe works like a finger's.
// Positions are in drawable pixels with y up.
//
// Each game frame that reads input gets one touch change, oldest first, so
// that a swipe quicker than a frame still begins, moves and ends; while the
// touch is held and nothing has changed it is stationary. Keys are those
// pressed down (not repeats) since the last frame that read input.
//
// A gamepad (opened by Gamepads) presses the same keys: the d-pad and the
// left stick are the arrows, the south button is Enter and up at once (the
// screen's main button, and a jump in a run), Start is Pause, and east or
// Back is the back key. The stick gives one gesture per push: out past
// kStickPush, then back inside kStickRest before it counts again.
class InputCollector {
 public:
  static constexpr int kStickPush = 16384;  // half way out
  static constexpr int kStickRest = 8000;   // the dead zone around the middle

  // pointSize: the window's size in points (mouse coordinates); pixelSize:
  // its drawable size.
  void handle(const SDL_Event& event, glm::ivec2 pointSize, glm::ivec2 pixelSize);
  // A frame that reads the input: the next touch change and the keys.
  void fill(Input& input);
  // A later frame of the same refresh: the held touch only, stationary.
  void fillHeld(Input& input) const;
  // The window lost focus: a touch in progress will never see its end.
  void cancelTouch();

 private:
  enum class Source { None, Finger, Mouse };
  void change(TouchPhase phase, glm::vec2 position);
  void stick(const SDL_ControllerAxisEvent& axis);

  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  glm::vec2 position_{0.0f};
  std::deque<Touch> changes_;
  std::vector<Key> keys_;
  KeySource keysFrom_ = KeySource::None;  // of the last key pressed
  // Each pad's left stick axes (x, y) pushed out and not yet back at rest.
  std::map<SDL_JoystickID, std::array<bool, 2>> pushed_;
};

}  // namespace hh::sdl
