/*
 * Shows one canvas in two forms: paused, with Resume and the sound switches, or with the new-game
 * button and no switches. The click handlers hand the work to the game manager, the score, the
 * game menu and Main, then report the press to analytics.
 */
#include "screens/pause_menu.hpp"

#include <string>

#include "economy/score.hpp"
#include "run/game_manager.hpp"
#include "screens/game_menu.hpp"
#include "screens/main.hpp"
#include "services/analytics_manager.hpp"

namespace hh {

void PauseMenu::start() {
  resumeButton->onClick([this] { ResumeButtonClicked(); });
  homeButton->onClick([this] { HomeButtonClicked(); });
  playButton->onClick([this] { NewGameButtonClicked(); });
}

void PauseMenu::enableGameOver() {
  show(gameOverImage, true);
  disableSettings();
}

void PauseMenu::disableGameOver() {
  show(gameOverImage, false);
  enableSettings();
}

// Each switch changes in two places, the widget's own enabled flag and its scene object;
// disableSettings turns both back, so the two loops must stay matched.
void PauseMenu::enableSettings() {
  for (Button* b : {soundPauseButton, musicPauseButton}) {
    b->enabled = true;
    show(b, true);
  }
}

void PauseMenu::disableSettings() {
  for (Button* b : {soundPauseButton, musicPauseButton}) {
    b->enabled = false;
    show(b, false);
  }
}

void PauseMenu::enableResume() {
  show(playButton, false);
  show(resumeButton, true);
  enableSettings();
}

void PauseMenu::enablePlay() {
  show(playButton, true);
  show(resumeButton, false);
  disableSettings();
}

void PauseMenu::updateScore(int value) { pauseMenuScore->text = std::to_string(value); }

void PauseMenu::ResumeButtonClicked() {
  gameManager->pauseGame();
  gameMenu->enable();
  disable();
  analytics->report("Resumed");
}

void PauseMenu::NewGameButtonClicked() {
  gameManager->initGame();
  analytics->report("New Game");
}

// The high score is settled before the current score is reset; the other way round the run's
// result would be gone.
void PauseMenu::HomeButtonClicked() {
  score->setHighScore();
  score->resetCurrentScore();
  gameManager->resetGame();
  main->endGame();
  analytics->report("Home");
}

}  // namespace hh
