#include "scene/screens/all_screens.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_manager.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

class AllScreens : public test::GameFixture {
 protected:
  void SetUp() override { build(); }
  Button& button(const char* name) { return *dynamic_cast<Button*>(scene().findWidget(name)); }
};

// A button acts only while the player can see and use it; a tap on any
// other does nothing at all.
TEST_F(AllScreens, AButtonActsOnlyWhileItCanBeSeenAndUsed) {
  struct Case {
    const char* what;
    std::function<void(MainMenu&)> hide;
  };
  const Case cases[] = {
      {"its canvas disabled", [](MainMenu& m) { m.disable(); }},
      {"itself disabled", [](MainMenu& m) { m.shopButton->enabled = false; }},
      {"not interactable", [](MainMenu& m) { m.shopButton->interactable = false; }},
      {"its object inactive", [&](MainMenu& m) { scene().object(m.shopButton->object()).setActive(false); }},
      {"its canvas's object inactive", [&](MainMenu& m) { scene().object(m.mainMenu->object()).setActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close();
    build();
    MainMenu& menu = game().mainMenu();
    ASSERT_TRUE(menu.shopButton->usable());
    c.hide(menu);
    EXPECT_FALSE(menu.shopButton->usable());
    EXPECT_FALSE(screens::press(scene(), "shopButton"));
    frames(1);
    EXPECT_FALSE(scene().findWidget("shopMenu")->enabled);  // the shop did not open
  }
  // The quit box's buttons lie under the box, hidden at start.
  EXPECT_FALSE(screens::press(scene(), "yes"));
  frames(1);
  EXPECT_FALSE(scene().quitRequested());
}

// A sim line may name every button the player can tap, and none besides.
TEST_F(AllScreens, TheButtonsASimLineMayNameAreThoseOfTheScene) {
  std::vector<std::string_view> inScene;
  for (const auto& w : scene().widgets())
    if (dynamic_cast<const Button*>(w.get())) inScene.push_back(w->name());
  EXPECT_EQ(inScene, screens::buttonNames());
  for (std::string_view name : inScene) EXPECT_TRUE(screens::isButtonName(name)) << name;
  EXPECT_FALSE(screens::isButtonName("startbutton"));
  EXPECT_FALSE(screens::isButtonName("scoreText"));
}

// No widget is left to the placeholder box a widget without a layout gets.
TEST_F(AllScreens, EveryWidgetButTheCanvasesAndTheArrowsClipsHasALayout) {
  for (const auto& w : scene().widgets()) {
    if (dynamic_cast<const Canvas*>(w.get()) || dynamic_cast<const Animator*>(w.get())) continue;
    EXPECT_GT(w->layout.size.x * w->layout.size.y, 0.0f) << w->name();
  }
}

// A sound switch on the pause screen is the pause menu's and the sound
// manager's alike, so that a tap and its picture are on the one button.
TEST_F(AllScreens, ASoundSwitchIsHandedToEveryComponentThatHoldsIt) {
  const PauseMenu& pause = game().pauseMenu();
  const SoundManager& sounds = game().soundManager();
  EXPECT_EQ(pause.soundPauseButton, scene().findWidget("soundPauseButton"));
  EXPECT_EQ(sounds.soundPauseButton, pause.soundPauseButton);
  EXPECT_EQ(sounds.musicPauseButton, pause.musicPauseButton);
  EXPECT_EQ(sounds.soundButton, scene().findWidget("soundButton"));
}

// Every button a sim line may name and every field the trace reads is in the
// scene once, under its own screen's canvas.
TEST_F(AllScreens, EveryNamedWidgetLiesOnceUnderItsCanvas) {
  auto count = [&](std::string_view name) {
    int n = 0;
    for (const auto& w : scene().widgets()) n += w->name() == name ? 1 : 0;
    return n;
  };
  for (std::string_view name : screens::buttonNames()) {
    EXPECT_EQ(count(name), 1) << name;
    EXPECT_NE(dynamic_cast<Button*>(scene().findWidget(name)), nullptr) << name;
  }
  for (const screens::ScreenFields& screen : screens::screenFields()) {
    const Widget* canvas = scene().findWidget(screen.canvas);
    ASSERT_NE(canvas, nullptr) << screen.canvas;
    for (const screens::ScreenField& f : screen.fields) {
      SCOPED_TRACE(std::string(f.widget));
      ASSERT_EQ(count(f.widget), 1);
      GameObject o = scene().object(scene().findWidget(f.widget)->object());
      while (o && o.id() != canvas->object()) o = o.parent();
      EXPECT_TRUE(o) << "not under " << screen.canvas;
    }
  }
}

}  // namespace
}  // namespace hh
