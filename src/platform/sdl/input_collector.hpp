#pragma once
#include "platform/sdl/linked.hpp"

#include <SDL.h>

#include <deque>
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
class InputCollector {
 public:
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

  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  glm::vec2 position_{0.0f};
  std::deque<Touch> changes_;
  std::vector<Key> keys_;
};

}  // namespace hh::sdl
