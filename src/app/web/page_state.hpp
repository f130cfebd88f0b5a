#pragma once
#include <string>

#include "scene/game_scene.hpp"

namespace hh {

// What the page's test reads of the game each refresh, as a JSON object:
// the screens shown, the run's state, the saved switches, and the centre
// of every button that can be pressed, in window pixels (y up).
std::string pageState(GameScene& game, Store& store);

}  // namespace hh
