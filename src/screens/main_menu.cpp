#include "screens/main_menu.hpp"

#include <string>

#include "economy/saved_keys.hpp"
#include "screens/main.hpp"
#include "screens/shop_menu.hpp"
#include "services/analytics_manager.hpp"

namespace hh {

void MainMenu::start() {
  onPress(startButton, &MainMenu::StartButtonClicked);
  onPress(shopButton, &MainMenu::ShopButtonClicked);
  highScore = scene_.store().getInt(kHighScoreKey, highScore);
  highScoreValue->text = std::to_string(highScore);
  quitbox.setActive(false);
  scene_.object(keysHint->object()).setActive(false);
  onPress(quit, &MainMenu::QuitButtonClicked);
  onPress(yes, &MainMenu::YesButtonClicked);
  onPress(no, &MainMenu::NoButtonClicked);
}

// The menu goes only at the end of the frame in which Start acted: a second
// press in that frame (Enter with a tap, a quick second tap) would run a
// second intro, or open the shop or the quit box over the run. The back key
// is not a press of the menu; it works the quit box in every state.
void MainMenu::onPress(Button* button, void (MainMenu::*handler)()) {
  button->onClick([this, handler] {
    if (!isStarting) (this->*handler)();
  });
}

void MainMenu::frame() {
  if (scene_.input().keyDown(Key::Escape)) QuitButtonClicked();
  if (const KeySource from = scene_.input().keySource(); from != KeySource::None) showKeysHint(from);
}

void MainMenu::showKeysHint(KeySource from) {
  keysHint->text = from == KeySource::Pad ? "D-pad or stick: steer and jump   A: play   Start: pause"
                                          : "Arrows or WASD: steer and jump   Enter: play   P: pause";
  scene_.object(keysHint->object()).setActive(true);
}

void MainMenu::setHighScore(int currentScore) {
  if (highScore >= currentScore) return;
  highScore = currentScore;
  scene_.store().setInt(kHighScoreKey, highScore);
  highScoreValue->text = std::to_string(highScore);
}

void MainMenu::StartButtonClicked() {
  isStarting = true;
  main->startGame();
  analytics->report("Start");
}

void MainMenu::ShopButtonClicked() {
  shopMenu->UpdateShopScreen();
  shopMenu->enable();
  disable();
}

void MainMenu::QuitButtonClicked() {
  if (isQuitting) {
    closeQuitBox();
    return;
  }
  quitbox.setActive(true);
  isQuitting = true;
  startButtonObject().setActive(false);
}

void MainMenu::NoButtonClicked() { closeQuitBox(); }

void MainMenu::YesButtonClicked() { scene_.requestQuit(); }

void MainMenu::closeQuitBox() {
  quitbox.setActive(false);
  isQuitting = false;
  startButtonObject().setActive(true);
}

}  // namespace hh
