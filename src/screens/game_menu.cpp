/*
 * Runs the in-run display: start() wires the buttons and puts everything in its resting state, and
 * frame() then moves the gas meter, the power sliders and the continue offer on. The oldest power
 * sits at the front of the list and drives the first slider, the next one the second. The arrows
 * and the closing message are switched by calls from outside the frame step, and the message hides
 * itself through a routine.
 */
#include "screens/game_menu.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "economy/score.hpp"
#include "run/game_manager.hpp"
#include "screens/pause_menu.hpp"
#include "services/analytics_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
constexpr float kYouRockShown = 2.0f;
}  // namespace

void GameMenu::start() {
  pauseButton->onClick([this] { PauseButtonClicked(); });
  hideArrow();
  yourock->enabled = false;
  // The tutorial gives the pause button back with its closing message.
  if (tutorial->isTutorial()) disablePause();
  updateCoins(0);
  resetAllPowerUps();
  power1.setActive(false);
  power2.setActive(false);
  power3.setActive(false);
  // Clearing a vector keeps its capacity, so the room reserved in the constructor is still there
  // for the run.
  powers.clear();
  continueBox.setActive(false);
  continueButton->onClick([this] { ContinueButtonClicked(); });
  diamondValue->text = std::to_string(diamond);
  nodiamond.setActive(false);
}

void GameMenu::frame() {
  gasMeter->set(static_cast<float>(score->gasVal()));
  // The powers are advanced before the sliders read them, so a slider shows this frame's remaining
  // time.
  for (Powers& p : powers) p.Update(scene_.frameTime(), scene_.log());
  if (!powers.empty()) p1Slider->set(powers[0].getRemainingValue());
  if (powers.size() >= 2) p2Slider->set(powers[1].getRemainingValue());
  checkPowers();
  continueOfferStep();
}

// Pads with zeros on the left to ten places: 1234 shows as 0000001234. A longer number is not cut.
void GameMenu::updateScore(int value) { scoreText->text = fmt::format("{:0>10}", value); }

void GameMenu::updateCoins(int coins) { coinText->text = fmt::format("{:0>6}", coins); }

void GameMenu::setPause(bool on) {
  pauseButton->enabled = on;
  scene_.object(pauseButton->object()).setActive(on);
}

void GameMenu::PauseButtonClicked() {
  gameManager->unpauseGame();  // the one that halts the run
  pauseMenu->enable();
  disable();
  analytics->report("Paused");
}

void GameMenu::hideArrow() {
  for (Image* arrow : {leftArrow, rightArrow, upArrow}) arrow->enabled = false;
}

void GameMenu::showArrow(int i) {
  hideArrow();
  Image* picked = i == 0 ? leftArrow : i == 1 ? rightArrow : i == 2 ? upArrow : nullptr;
  if (!picked) return;
  // The clip is chosen and rewound before the arrow is enabled, so the arrow does not appear on
  // its previous clip.
  updateAnimator(scene_.object(picked->object()), tutorial->getArrowClipNo());
  picked->enabled = true;
}

Animator* GameMenu::arrowAnimator(const Image* arrow) const {
  for (const auto& w : scene_.widgets()) {
    auto* animator = dynamic_cast<Animator*>(w.get());
    if (animator && scene_.object(animator->object()).parent().id() == arrow->object()) return animator;
  }
  return nullptr;
}

void GameMenu::updateAnimator(GameObject arrow, int clipno) {
  for (const Image* image : {leftArrow, rightArrow, upArrow}) {
    if (image->object() != arrow.id()) continue;
    if (Animator* animator = arrowAnimator(image)) {
      animator->parameters["clipno"] = clipno;
      animator->playbackTime = 0.0f;
    }
  }
}

void GameMenu::showYouRock() {
  yourock->enabled = true;
  enablePause();
  // The wait runs as a routine, so this call returns at once and the message goes two seconds
  // later.
  scene_.startRoutine(closeYouRock(kYouRockShown));
}

Routine GameMenu::closeYouRock(float time) {
  co_await scene_.waitSeconds(time);
  yourock->enabled = false;
}

std::optional<int> GameMenu::framesUntilOff(std::string_view name, float frameTime) const {
  std::optional<int> off;
  int frontOff = 0;
  for (std::size_t i = 0; i < powers.size(); ++i) {
    const float left = powers[i].remaining();
    // Rounds up to whole frames: 0.05 s left at 0.02 s a frame is 2.5, so 3. A power already out
    // of time still takes 1. The frame time must be above zero.
    int frames = left <= 0.0f ? 1 : static_cast<int>(std::ceil(left / frameTime));
    if (i == 0)
      frontOff = frames;
    else
      frames = std::max(frames, frontOff + 1);
    if (powers[i].getName() == name) off = frames;
  }
  return off;
}

}  // namespace hh
