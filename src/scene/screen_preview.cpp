#include "scene/screen_preview.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <stdexcept>

#include "scene/game_scene.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "screens/shop_menu.hpp"

namespace hh {

namespace {

const std::vector<std::string> kScreens = {"menu", "quit", "shop", "shopmessage", "hud", "arrows", "continue",
                                           "nodiamond", "pause", "gameover"};

// Long enough that a preview's powers run through any bench or screenshot.
constexpr float kPreviewPowerTime = 3600.0f;

void home(GameScene& game, const std::string& screen) {
  MainMenu& menu = game.mainMenu();
  menu.highScoreValue->text = "12850";
  if (screen == "quit") menu.QuitButtonClicked();
}

void shop(GameScene& game, const std::string& screen) {
  game.mainMenu().ShopButtonClicked();
  ShopMenu& s = game.shopMenu();
  // The coin total is left as saved, since the buy buttons are judged on it.
  // Sample rows: a cheap level, a track at its top level, a dear level.
  s.gasLevel->text = "3/25";
  s.gasValue->text = "150";
  s.magnetLevel->text = "25/25";
  s.magnetValue->text = "MAX";
  s.rocketLevel->text = "12/25";
  s.rocketValue->text = "4000";
  s.totalDiamonds->text = "12";
  if (screen == "shopmessage") {
    s.msgtext->text = "You don't have enough Coins";
    s.message.setActive(true);
  }
}

void hud(GameScene& game, const std::string& screen) {
  game.mainMenu().disable();
  GameMenu& h = game.gameMenu();
  h.enable();
  h.updateScore(1234);
  h.updateCoins(7);
  if (screen == "hud") {
    h.showPower("Magnet", kPreviewPowerTime);
    h.showPower("Rocket", kPreviewPowerTime);
  }
  if (screen == "arrows") {
    // All three at once, each playing another clip.
    int clip = 0;
    for (Image* arrow : {h.leftArrow, h.rightArrow, h.upArrow}) {
      h.updateAnimator(game.scene().object(arrow->object()), clip++);
      arrow->enabled = true;
    }
    h.yourock->enabled = true;
  }
  if (screen == "continue" || screen == "nodiamond") {
    h.continueBox.setActive(true);
    h.continueSlider->set(0.35f);
    h.diamondValue->text = "1";
    h.totalDiamonds->text = "3";
  }
  if (screen == "nodiamond") h.nodiamond.setActive(true);
}

// The pause screen's two layouts, set as a paused run and a game over set them.
void pause(GameScene& game, const std::string& screen) {
  PauseMenu& p = game.pauseMenu();
  if (screen == "gameover") {
    p.enableGameOver();
    p.enablePlay();
  } else {
    p.disableGameOver();
    p.enableResume();
  }
  game.mainMenu().disable();
  game.gameMenu().disable();
  p.enable();
  p.updateScore(1234);
}

}  // namespace

const std::vector<std::string>& previewScreens() { return kScreens; }

void previewScreen(GameScene& game, const std::string& screen) {
  if (std::find(kScreens.begin(), kScreens.end(), screen) == kScreens.end())
    throw std::invalid_argument(fmt::format("no screen \"{}\" to preview (one of {})", screen, fmt::join(kScreens, ", ")));
  auto is = [&](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return screen == n; });
  };
  if (is({"menu", "quit"})) home(game, screen);
  if (is({"shop", "shopmessage"})) shop(game, screen);
  if (is({"hud", "arrows", "continue", "nodiamond"})) hud(game, screen);
  if (is({"pause", "gameover"})) pause(game, screen);
}

}  // namespace hh
