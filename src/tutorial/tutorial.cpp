#include "tutorial/tutorial.hpp"

#include "economy/saved_keys.hpp"
#include "screens/game_menu.hpp"

namespace hh {

void Tutorial::start() {
  tutint = scene_.store().getInt(kIsTutorialKey, tutint);
  tutorialEnabled = tutint == 0;
  scene_.log().info(tutorialEnabled ? "tut start: True" : "tut start: False");
}

int Tutorial::getTutorialBot() {
  const int n = tutorialBotCount++;
  if (n + 1 <= MAXTUTBOT) return tutorialBotRow[static_cast<std::size_t>(n)];
  // The script has run out: the tutorial is done for good.
  tutorialEnabled = false;
  scene_.store().setInt(kIsTutorialKey, 1);
  gameMenu->showYouRock();
  return -1;
}

void Tutorial::showArrows() {
  if (tutorialEnabled) gameMenu->showArrow(getSwipeDirection());
}

void Tutorial::nextStep() {
  // The last step is never left: it is a skip step the run core keeps
  // calling this for.
  if (tutorialState + 1 != kSteps) ++tutorialState;
  gameMenu->hideArrow();
  checkBot += checkBotIncrease[static_cast<std::size_t>(tutorialState)];
}

void Tutorial::resetTutorial() {
  tutorialState = 0;
  checkBot = 0;
  tutint = 0;
  tutorialBotCount = 0;
}

}  // namespace hh
