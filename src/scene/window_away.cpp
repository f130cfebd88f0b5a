#include "scene/window_away.hpp"

#include "platform/scene.hpp"
#include "platform/widgets.hpp"
#include "scene/screens/hud.hpp"

namespace hh {

// Pressed at once, not as a tap for the next frame: a page sent to the
// background may get no frame until it is back, and the run must already
// stand paused by then.
void pauseOnLeaving(Scene& scene) {
  if (const auto* pause = dynamic_cast<const Button*>(scene.findWidget(screens::hud::kPauseButton))) pause->click();
}

bool holdsWhileAway(const Scene& scene) {
  const auto* pause = dynamic_cast<const Button*>(scene.findWidget(screens::hud::kPauseButton));
  return !pause || !pause->usable();
}

}  // namespace hh
