#pragma once
#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

class ShopMenu;
class Main;
class AnalyticsManager;

// The main menu screen: Start, Shop, the high score and the quit box, which
// the back key opens and closes in every screen state.
class MainMenu : public Component {
 public:
  explicit MainMenu(Scene& scene) : scene_(scene) {}

  Canvas* mainMenu = nullptr;
  ShopMenu* shopMenu = nullptr;
  Main* main = nullptr;
  AnalyticsManager* analytics = nullptr;
  Button* startButton = nullptr;
  Button* shopButton = nullptr;
  Label* highScoreValue = nullptr;
  Button* quit = nullptr;
  GameObject quitbox;
  Button* yes = nullptr;
  Button* no = nullptr;
  // What the keys or the pad do, shown once a player has used them.
  Label* keysHint = nullptr;

  void start() override;
  void frame() override;

  // Shown again, the menu takes presses again.
  void enable() {
    mainMenu->enabled = true;
    isStarting = false;
  }
  void disable() { mainMenu->enabled = false; }
  // Keeps a run's score when it beats the best so far; an equal one changes nothing.
  void setHighScore(int currentScore);

  void StartButtonClicked();
  void ShopButtonClicked();
  void QuitButtonClicked();
  void YesButtonClicked();
  void NoButtonClicked();

  bool quitting() const { return isQuitting; }

 private:
  void closeQuitBox();
  void showKeysHint(KeySource from);
  // Attaches a handler that a press reaches only until Start has acted.
  void onPress(Button* button, void (MainMenu::*handler)());
  GameObject startButtonObject() const { return scene_.object(startButton->object()); }

  Scene& scene_;
  bool isQuitting = false;
  int highScore = 0;
  // Start has acted; the menu stays on screen to the end of that frame.
  bool isStarting = false;
};

}  // namespace hh
