#pragma once
#include <string>
#include <vector>

namespace hh {

class GameScene;

// A look at one screen before its components fill it: stands in the
// screens' widgets the scene does not have yet (by their names, with sample
// texts) and shows one screen as the game would. Throws std::invalid_argument
// for a screen it does not know.
void previewScreen(GameScene& game, const std::string& screen);
const std::vector<std::string>& previewScreens();

}  // namespace hh
