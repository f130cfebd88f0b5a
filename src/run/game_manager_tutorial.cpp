#include <cmath>

#include "run/game_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

void GameManager::tutorialChecks() {
  // Row checkBot may not have been spawned yet; then nothing happens.
  auto rowWithin = [this](float distance) {
    const auto row = static_cast<std::size_t>(tutorial->checkBot);
    return !bots.empty() && distance > EPSILON && tutorial->checkBot >= 0 && row < bots.size() &&
           bots[row][0].position().z <= distance;
  };
  if (rowWithin(tutorial->getBotDistance())) tutorialPause = true;
  if (rowWithin(tutorial->getBotArrowDistance())) tutorial->showArrows();
  if (std::abs(tutorial->getBotArrowDistance()) < EPSILON) tutorial->nextStep();
}

}  // namespace hh
