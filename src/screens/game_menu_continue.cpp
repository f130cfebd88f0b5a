/*
 * Runs the offer to continue after a crash, with continueValue as both its timer and its state:
 * below 1 the offer is running, and 2 means there is none. enableContinueBox() starts it from 0,
 * and the frame step moves it on until it runs out and ends the game. Paying or closing the offer
 * parks the timer at 2, so the frame step leaves it alone.
 */
#include <string>

#include "economy/score.hpp"
#include "run/game_manager.hpp"
#include "screens/game_menu.hpp"

namespace hh {

namespace {
constexpr float kNoDiamondShown = 1.0f;
}  // namespace

// The offer's timer counts frame steps, not seconds: from 0, adding 0.01 in
// single precision first reaches 1 on the 101st step.
void GameMenu::continueOfferStep() {
  if (continueValue < 1.0f) {
    continueValue += contSliderDecrease;
    continueSlider->set(continueValue);
  }
  if (continueValue >= 1.0f && continueValue < 1.5f) {
    // Parked before GameEnd() is called, so one offer ends the game only once.
    continueValue = 2.0f;
    resetDiamond();
    continueBox.setActive(false);
    gameManager->GameEnd();
  }
}

void GameMenu::enableContinueBox() {
  continueValue = 0.0f;
  continueSlider->set(0.0f);
  diamondValue->text = std::to_string(diamond);
  totalDiamonds->text = std::to_string(score->getTotalDiamonds());
  continueBox.setActive(true);
}

void GameMenu::disableContinueBox() {
  continueValue = 2.0f;
  continueBox.setActive(false);
  nodiamond.setActive(false);
}

void GameMenu::ContinueButtonClicked() {
  if (score->getTotalDiamonds() < diamond) {
    // The offer keeps running while the message shows.
    nodiamond.setActive(true);
    scene_.startRoutine(disableMessage(kNoDiamondShown));
    return;
  }
  // The price is kept before it doubles, so the player pays the one offered: 1 first, then 2, then
  // 4.
  const int price = diamond;
  diamond = nextContinuePrice(diamond);
  diamondValue->text = std::to_string(diamond);
  continueValue = 2.0f;
  continueBox.setActive(false);
  score->consumeDiamond(price);
  gameManager->ContinueGame();
  score->refill();
}

void GameMenu::resetDiamond() {
  diamond = 1;
  diamondValue->text = std::to_string(diamond);
}

Routine GameMenu::disableMessage(float duration) {
  for (RoutineClock clock(duration); clock.running();) co_await clock.nextFrame(scene_);
  nodiamond.setActive(false);
}

}  // namespace hh
