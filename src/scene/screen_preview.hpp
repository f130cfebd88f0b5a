#pragma once
#include <string>
#include <vector>

namespace hh {

class GameScene;

// A look at one screen with sample texts and values, for screenshots and
// layout tests, on a scene that has just started. The screens are shown and
// hidden by their components' own operations, as in play, so that a preview
// shows the widgets, pictures and layouts a player meets and nothing else.
// Throws std::invalid_argument for a screen it does not know.
void previewScreen(GameScene& game, const std::string& screen);
const std::vector<std::string>& previewScreens();

}  // namespace hh
