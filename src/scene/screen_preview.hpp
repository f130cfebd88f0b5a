#pragma once
#include <string>
#include <vector>

namespace hh {

class GameScene;

// A look at one screen with sample texts, for screenshots and layout tests:
// shows that screen as the game would, standing in any of its widgets the
// scene lacks. Throws std::invalid_argument for a screen it does not know.
void previewScreen(GameScene& game, const std::string& screen);
const std::vector<std::string>& previewScreens();

}  // namespace hh
