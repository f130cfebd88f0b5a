#pragma once
#include <string>

#include "scene/game_scene.hpp"

namespace hh {

// What the page's test reads of the game each refresh, as a JSON object:
// the screens shown, the run's state and the tutorial's, the coins and
// traffic ahead of the car, the saved switches and coins, and the centre and
// size of every button that can be pressed, in window pixels (y up).
std::string pageState(GameScene& game, Store& store);

}  // namespace hh
