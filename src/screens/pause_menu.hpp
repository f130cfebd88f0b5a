#pragma once
#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

class GameManager;
class GameMenu;
class Score;
class Main;
class AnalyticsManager;

// The pause screen, which is also the game-over screen: resume, new game and
// home, the sound switches while paused, and the run's score.
class PauseMenu : public Component {
 public:
  explicit PauseMenu(Scene& scene) : scene_(scene) {}

  Canvas* pauseMenu = nullptr;
  GameManager* gameManager = nullptr;
  GameMenu* gameMenu = nullptr;
  Score* score = nullptr;
  Main* main = nullptr;
  AnalyticsManager* analytics = nullptr;
  Button* resumeButton = nullptr;
  Button* homeButton = nullptr;
  Button* playButton = nullptr;
  Button* soundPauseButton = nullptr;
  Button* musicPauseButton = nullptr;
  Label* pauseMenuScore = nullptr;
  Image* gameOverImage = nullptr;

  void start() override;

  void enable() { pauseMenu->enabled = true; }
  void disable() { pauseMenu->enabled = false; }
  void enableGameOver();
  void disableGameOver();
  void enableSettings();
  void disableSettings();
  void enableResume();
  void enablePlay();
  void updateScore(int score);

  void ResumeButtonClicked();
  void NewGameButtonClicked();
  void HomeButtonClicked();

 private:
  // Shows or hides a widget through its scene object.
  void show(const Widget* widget, bool shown) const { scene_.object(widget->object()).setActive(shown); }

  Scene& scene_;
};

}  // namespace hh
