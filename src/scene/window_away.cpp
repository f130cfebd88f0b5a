#include "scene/window_away.hpp"

#include <string_view>

#include "platform/scene.hpp"
#include "scene/screen_widgets.hpp"

namespace hh {

namespace {
constexpr std::string_view kPauseButton = "pauseButton";
}  // namespace

void pauseOnLeaving(Scene& scene) { press(scene, kPauseButton); }

bool holdsWhileAway(const Scene& scene) {
  const auto* pause = dynamic_cast<const Button*>(scene.findWidget(kPauseButton));
  return !pause || !pause->usable();
}

}  // namespace hh
