#pragma once
#include "platform/web/linked.hpp"

#include <string_view>

#include "platform/ui/screen.hpp"

namespace hh::web {

// The page around the game (web/game.js): what it tells the game and what
// the game tells it. Each call is cheap enough for every refresh.

// The page's safe area, env(safe-area-inset-*), in the canvas's pixels.
ui::Insets safeArea();

// Ends a refresh: writes the saves to IndexedDB when a file of the data
// folder changed during it.
void endRefresh();

// The first frame is on the screen, ms after the game's start.
void tellFirstFrame(double ms);

// What the game shows now, as a JSON object, for the browser test.
void tellState(std::string_view json);

}  // namespace hh::web
