#include "scene/screens/kit.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "audio/sound_manager.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "screens/shop_menu.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

using namespace screens;

// A screen of its own built into the real scene, handed to components of
// its own, so that the game's screens are left as they are.
class ScreenKitTest : public test::GameFixture {
 protected:
  struct Components {
    explicit Components(Scene& scene) : menu(scene), shop(scene), hud(scene), pause(scene), sounds(scene) {}
    MainMenu menu;
    ShopMenu shop;
    GameMenu hud;
    PauseMenu pause;
    SoundManager sounds;
  };
  void SetUp() override {
    build();
    own = std::make_unique<Components>(scene());
  }
  void make(const Screen& screen) {
    screens::build(screen, {scene(), {own->menu, own->shop, own->hud, own->pause, own->sounds}});
  }
  GameObject objectOf(const char* name) { return scene().object(scene().findWidget(name)->object()); }

  std::unique_ptr<Components> own;
};

TEST_F(ScreenKitTest, RowsBecomeWidgetsUnderTheirParentsHandedToTheirComponents) {
  const Screen screen{"Test",
                      {"testButton"},
                      {
                          {"testCanvas", canvas("TEST"), {}, {}, canvasLook(night(0.5f)), Shows::Nothing,
                           give<&MainMenu::mainMenu>},
                          {"testBox", box(), {}, {C, {0, 0}, {400, 400}}, panelLook(), Shows::Nothing,
                           give<&GameMenu::continueBox>},
                          {"testButton", button("GO"), "testBox", {C, {0, 10}, {200, 100}},
                           buttonLook(kGo, Shape::Pill, "play"), Shows::Nothing,
                           give<&MainMenu::startButton, &PauseMenu::playButton>},
                          {"testArrow", arrow(), {}, {C, {0, -300}, {100, 100}}, pictureLook(), Shows::Nothing,
                           give<&GameMenu::leftArrow>},
                      },
                      {},
                      {{"testButton", {C, {300, 0}, {200, 100}}}}};
  make(screen);
  const MainMenu& menu = own->menu;
  const GameMenu& hud = own->hud;

  EXPECT_EQ(menu.mainMenu, scene().findWidget("testCanvas"));
  EXPECT_EQ(menu.mainMenu->mainButtons, std::vector<std::string>{"testButton"});
  EXPECT_EQ(hud.continueBox.id(), objectOf("testBox").id());
  EXPECT_EQ(objectOf("testBox").parent().id(), objectOf("testCanvas").id());
  EXPECT_EQ(objectOf("testButton").parent().id(), objectOf("testBox").id());

  // One widget, handed to both.
  ASSERT_EQ(menu.startButton, scene().findWidget("testButton"));
  EXPECT_EQ(own->pause.playButton, menu.startButton);
  EXPECT_EQ(menu.startButton->caption, "GO");
  EXPECT_EQ(menu.startButton->layout.offset, glm::vec2(0, 10));
  EXPECT_EQ(menu.startButton->style.icon, "play");
  // Its wide place is its own; a row with none has none.
  EXPECT_EQ(menu.startButton->wideLayout.offset, glm::vec2(300, 0));
  EXPECT_EQ(scene().findWidget("testBox")->wideLayout.size, glm::vec2(0, 0));

  // An arrow shows the picture of its name and plays its clips on a child.
  ASSERT_NE(hud.leftArrow, nullptr);
  EXPECT_EQ(hud.leftArrow->sprite.name, "testArrow");
  const Animator* clips = hud.arrowAnimator(hud.leftArrow);
  ASSERT_NE(clips, nullptr);
  EXPECT_EQ(clips->parameters.at("clipno"), 0);
}

// A table put out of order would otherwise hang the child on the wrong object.
TEST_F(ScreenKitTest, AParentNotMadeBeforeItsChildIsRefusedNamingBoth) {
  const Screen screen{"Test",
                      {},
                      {
                          {"testCanvas", canvas(), {}, {}, canvasLook(night(0.5f)), Shows::Nothing,
                           give<&MainMenu::mainMenu>},
                          {"testYes", button("YES"), "testBox", {C, {0, 10}, {200, 100}},
                           buttonLook(kGo, Shape::Pill, "yes"), Shows::Nothing, give<&MainMenu::yes>},
                          {"testBox", box(), {}, {C, {0, 0}, {400, 400}}, panelLook(), Shows::Nothing,
                           give<&MainMenu::quitbox>},
                      }};
  try {
    make(screen);
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"testYes\""), std::string::npos) << what;
    EXPECT_NE(what.find("\"testBox\""), std::string::npos) << what;
  }
}

// A wide place for a widget the screen lacks (a misspelt name, or another
// screen's widget) would leave that widget where the portrait puts it.
TEST_F(ScreenKitTest, AWidePlaceForNoWidgetOfTheScreenIsRefusedNamingIt) {
  for (const char* name : {"testButon", "startButton"}) {
    SCOPED_TRACE(name);
    const Screen screen{"Test",
                        {},
                        {
                            {"testCanvas", canvas(), {}, {}, canvasLook(night(0.5f)), Shows::Nothing,
                             give<&MainMenu::mainMenu>},
                            {"testButton", button("GO"), {}, {C, {0, 10}, {200, 100}},
                             buttonLook(kGo, Shape::Pill, "play"), Shows::Nothing, give<&MainMenu::startButton>},
                        },
                        {},
                        {{name, {C, {300, 0}, {200, 100}}}}};
    try {
      make(screen);
      FAIL() << "no error";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(fmt::format("\"{}\"", name)), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace hh
