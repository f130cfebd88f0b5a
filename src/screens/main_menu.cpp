#include "screens/main_menu.hpp"

#include <string>

#include "screens/main.hpp"
#include "screens/shop_menu.hpp"
#include "services/analytics_manager.hpp"

namespace hh {

namespace {
constexpr const char* kHighScore = "highscore";
}  // namespace

void MainMenu::start() {
  startButton->onClick([this] { StartButtonClicked(); });
  shopButton->onClick([this] { ShopButtonClicked(); });
  highScore = scene_.store().getInt(kHighScore, highScore);
  highScoreValue->text = std::to_string(highScore);
  quitbox.setActive(false);
  quit->onClick([this] { QuitButtonClicked(); });
  yes->onClick([this] { YesButtonClicked(); });
  no->onClick([this] { NoButtonClicked(); });
}

void MainMenu::frame() {
  if (scene_.input().keyDown(Key::Escape)) QuitButtonClicked();
}

void MainMenu::setHighScore(int currentScore) {
  if (highScore >= currentScore) return;
  highScore = currentScore;
  scene_.store().setInt(kHighScore, highScore);
  highScoreValue->text = std::to_string(highScore);
}

void MainMenu::StartButtonClicked() {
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
