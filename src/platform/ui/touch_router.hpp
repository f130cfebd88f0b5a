#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "platform/widgets.hpp"

namespace hh {
class Scene;
}  // namespace hh

namespace hh::ui {

// The user interface's turn at a frame's input, before the game reads it.
//
// A touch that begins on a usable button belongs to that button until it
// ends: the button shows pressed while the touch is inside it and acts when
// the touch is lifted inside it, and none of that touch reaches the game, so
// a tap on a button never also swipes the car. A button tapped by name acts
// next, if usable, as a touch released on it would. Enter or Space presses
// the first usable main button of a shown canvas, and the pause key its
// first usable pause button. Up pressed with an Enter or Space that pressed
// a button is the button's, not the car's.
class TouchRouter {
 public:
  void route(Scene& scene);

 private:
  Button* owner(Scene& scene) const;
  // Whether a button was pressed.
  static bool pressKeyButton(Scene& scene, std::vector<std::string> Canvas::*buttons);
  // Where the owning button sits in the scene's widgets; widgets live as
  // long as their scene, so the place stays good.
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::size_t owner_ = kNone;
};

}  // namespace hh::ui
