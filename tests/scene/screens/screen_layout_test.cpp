#include "scene/screens/all_screens.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>

#include "scene/screen_preview.hpp"
#include "platform/ui/layout.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

struct Window {
  glm::vec2 size;
  ui::Insets insets;
};

// Phones from small to large, phones with a notch and a gesture bar, held
// upright and on their side, desktop windows from 4:3 to 21:9, and a square.
const Window kWindows[] = {
    {{360, 640}, {}},    {{540, 960}, {}},    {{1080, 1920}, {}}, {{1440, 2560}, {}},
    {{1080, 2340}, {0, 132, 0, 63}},          {{1170, 2532}, {30, 141, 30, 102}},
    {{2340, 1080}, {132, 0, 0, 63}},          {{1280, 720}, {}},  {{1920, 1080}, {}},
    {{2560, 1080}, {}},  {{1024, 768}, {}},   {{900, 900}, {}},
};
const Window kWide[] = {
    {{1280, 720}, {}}, {{1920, 1080}, {}}, {{2560, 1080}, {}}, {{1024, 768}, {}}, {{2340, 1080}, {132, 0, 0, 63}},
};

std::string nameOf(const Window& w) { return fmt::format("{}x{}", w.size.x, w.size.y); }

// Each screen's widgets where the layout puts them, on the real scene with
// every screen's widgets in it.
class ScreenLayoutTest : public test::GameFixture {
 protected:
  struct Placed {
    const Widget* widget;
    ui::Box box;  // with its heading, if it has one above it
  };

  void show(const std::string& screen, const Window& w) {
    build();
    previewScreen(game(), screen);
    scene().screen = {w.size, w.insets};
    frames(1);  // the safe area follows the screen in a frame step
  }

  // What shows: each widget, and each screen's title.
  std::vector<Placed> placed() {
    std::vector<Placed> out;
    for (const auto& w : scene().widgets()) {
      if (!w->shown() || dynamic_cast<const Animator*>(w.get())) continue;
      if (auto* c = dynamic_cast<const Canvas*>(w.get()); c && (c->title.empty() || c->layout.size.x <= 0.0f)) continue;
      ui::Box box = ui::boxOf(*w, scene().screen);
      if (!w->style.caption.empty() && typeid(*w) != typeid(Widget))
        box.max.y += w->style.captionSize * 1.15f * ui::frameOf(scene().screen, w->canvas()).scale;
      out.push_back({w.get(), box});
    }
    return out;
  }

  ui::Box box(std::string_view name) { return ui::boxOf(*scene().findWidget(name), scene().screen); }

  // A panel and what it holds overlap by design; a screen's title is not a
  // panel.
  bool related(const Widget& a, const Widget& b) {
    if (dynamic_cast<const Canvas*>(&a) || dynamic_cast<const Canvas*>(&b)) return false;
    auto holds = [&](const Widget& outer, const Widget& inner) {
      for (GameObject o = scene().object(inner.object()); o; o = o.parent())
        if (o.id() == outer.object()) return true;
      return false;
    };
    return holds(a, b) || holds(b, a);
  }
};

TEST_F(ScreenLayoutTest, EveryScreenFitsTheSafeAreaWithNothingOverlappingAtEveryWindowSize) {
  for (const std::string& screen : previewScreens()) {
    for (const Window& w : kWindows) {
      SCOPED_TRACE(screen + " at " + nameOf(w));
      show(screen, w);
      const ui::Box safe = scene().screen.safeArea();
      const std::vector<Placed> all = placed();
      EXPECT_GE(all.size(), 3u);
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Placed& a = all[i];
        EXPECT_TRUE(a.box.inside(safe)) << a.widget->name() << " leaves the safe area";
        for (std::size_t j = i + 1; j < all.size(); ++j) {
          const Placed& b = all[j];
          if (related(*a.widget, *b.widget)) continue;
          EXPECT_FALSE(a.box.overlaps(b.box)) << a.widget->name() << " overlaps " << b.widget->name();
        }
      }
    }
  }
}

TEST_F(ScreenLayoutTest, ButtonsAreBigEnoughForAThumbOnASmallPhone) {
  for (const std::string& screen : previewScreens()) {
    SCOPED_TRACE(screen);
    show(screen, {{360, 640}, {}});
    for (const Placed& p : placed())
      if (dynamic_cast<const Button*>(p.widget)) {
        // 44 points is the least a finger hits surely; at 360 wide a point is a pixel.
        EXPECT_GE(p.box.size().x, 44.0f) << p.widget->name();
        EXPECT_GE(p.box.size().y, 44.0f) << p.widget->name();
      }
  }
}

TEST_F(ScreenLayoutTest, HudKeepsScoreAndCoinsAtTheTopAndPauseInALowerCorner) {
  show("hud", {{1080, 1920}, {}});
  auto box = [&](const char* name) { return ui::boxOf(*scene().findWidget(name), scene().screen); };
  EXPECT_GT(box("scoreText").min.y, 1920 * 0.85f);
  EXPECT_GT(box("coinText").min.y, 1920 * 0.85f);
  EXPECT_LT(box("scoreText").max.x, box("coinText").min.x);
  EXPECT_LT(box("scoreText").min.x, 100.0f);
  EXPECT_GT(box("coinText").max.x, 980.0f);
  const ui::Box pause = box("pauseButton");
  EXPECT_GT(pause.min.x, 1080 * 0.75f);
  EXPECT_LT(pause.max.y, 1920 * 0.25f);
  // Above the banner's strip.
  EXPECT_GT(pause.min.y, box("banner").max.y);
}

// A phone held upright, or a window no wider than it is tall, keeps the
// places its screens have always had.
TEST_F(ScreenLayoutTest, APortraitOrSquareWindowKeepsItsLayout) {
  struct Case {
    Window window;
    const char* screen;
    const char* widget;
    ui::Box box;
  };
  const Case cases[] = {
      {{{360, 640}, {}}, "menu", "startButton", {{73.333f, 246.667f}, {286.667f, 313.333f}}},
      {{{360, 640}, {}}, "hud", "scoreText", {{13.333f, 583.333f}, {186.667f, 623.333f}}},
      {{{360, 640}, {}}, "hud", "banner", {{20, 0}, {340, 50}}},
      {{{1080, 1920}, {}}, "shop", "gasUpgrade", {{780, 1208}, {1030, 1352}}},
      {{{1080, 1920}, {}}, "gameover", "gameOverImage", {{110, 1170}, {970, 1610}}},
      {{{1080, 2340}, {0, 132, 0, 63}}, "hud", "pauseButton", {{870, 313}, {1030, 473}}},
      {{{900, 900}, {}}, "menu", "startButton", {{300, 346.875f}, {600, 440.625f}}},
      {{{900, 900}, {}}, "hud", "banner", {{225, 0}, {675, 70.3125f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} of {} at {}", c.widget, c.screen, nameOf(c.window)));
    show(c.screen, c.window);
    const ui::Box b = box(c.widget);
    EXPECT_NEAR(b.min.x, c.box.min.x, 1e-2);
    EXPECT_NEAR(b.min.y, c.box.min.y, 1e-2);
    EXPECT_NEAR(b.max.x, c.box.max.x, 1e-2);
    EXPECT_NEAR(b.max.y, c.box.max.y, 1e-2);
  }
}

// A wide window is not a phone's column in its middle: the score, the coins
// and the pause button keep to its corners, each as big as on the phone
// turned upright.
TEST_F(ScreenLayoutTest, AWideWindowSpreadsTheHudToItsCornersAtThePhonesSize) {
  for (const Window& w : kWide) {
    SCOPED_TRACE(nameOf(w));
    show("hud", w);
    const ui::Box safe = scene().screen.safeArea();
    const float near = 0.06f * safe.size().y;
    const ui::Box score = box("scoreText"), coins = box("coinText"), pause = box("pauseButton");
    EXPECT_LE(score.min.x - safe.min.x, near);
    EXPECT_LE(safe.max.y - score.max.y, near);
    EXPECT_LE(safe.max.x - coins.max.x, near);
    EXPECT_LE(safe.max.y - coins.max.y, near);
    EXPECT_LE(safe.max.x - pause.max.x, near);
    EXPECT_LE(pause.min.y - safe.min.y, near);
    if (w.insets != ui::Insets{}) continue;
    const glm::vec2 sizes[] = {score.size(), coins.size(), pause.size(), box("gasMeter").size(), box("power1").size()};
    show("hud", {{w.size.y, w.size.x}, {}});
    const glm::vec2 upright[] = {box("scoreText").size(), box("coinText").size(), box("pauseButton").size(),
                                 box("gasMeter").size(), box("power1").size()};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
      EXPECT_NEAR(sizes[i].x, upright[i].x, 0.5f) << i;
      EXPECT_NEAR(sizes[i].y, upright[i].y, 0.5f) << i;
    }
  }
}

// Every button of every screen is a thumb's size on a phone turned on its
// side, as it is upright, and the tutorial's arrows are as big.
TEST_F(ScreenLayoutTest, AWideWindowKeepsButtonsAndArrowsAsBigAsTheUprightPhones) {
  for (const std::string& screen : previewScreens()) {
    for (const Window& w : kWide) {
      if (w.insets != ui::Insets{}) continue;
      SCOPED_TRACE(screen + " at " + nameOf(w));
      show(screen, {{w.size.y, w.size.x}, {}});
      std::map<std::string, glm::vec2> upright;
      const std::set<std::string> arrows = {"leftArrow", "rightArrow", "upArrow"};
      for (const Placed& p : placed())
        if (dynamic_cast<const Button*>(p.widget) || arrows.count(p.widget->name()))
          upright[p.widget->name()] = ui::boxOf(*p.widget, scene().screen).size();
      show(screen, w);
      for (const auto& [name, size] : upright) {
        const glm::vec2 wide = box(name).size();
        EXPECT_GE(wide.x, size.x - 0.5f) << name;
        EXPECT_GE(wide.y, size.y - 0.5f) << name;
      }
    }
  }
}

// A wide window's menus use its width: the shop's tracks stand side by side
// across more than half of it, and the game over's picture, score and coins
// stand in a row.
TEST_F(ScreenLayoutTest, AWideWindowSetsTheShopsTracksAndTheGameOverSideBySide) {
  // Left to right, each beside the first rather than above or under it.
  auto inARow = [](const std::vector<ui::Box>& boxes) {
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      EXPECT_LT(boxes[i - 1].max.x, boxes[i].min.x) << i;
      EXPECT_LT(boxes[0].min.y, boxes[i].max.y) << i;
      EXPECT_LT(boxes[i].min.y, boxes[0].max.y) << i;
    }
  };
  for (const Window& w : kWide) {
    SCOPED_TRACE(nameOf(w));
    show("shop", w);
    const std::vector<ui::Box> tracks = {box("gasLevel"), box("magnetLevel"), box("rocketLevel")};
    inARow(tracks);
    EXPECT_GT(tracks.back().max.x - tracks.front().min.x, 0.5f * scene().screen.safeArea().size().x);
    show("gameover", w);
    inARow({box("gameOverImage"), box("pauseMenuScore"), box("runCoins")});
  }
}

TEST_F(ScreenLayoutTest, EachScreenNamesItsMainButton) {
  build();
  previewScreen(game(), "menu");
  auto mains = [&](const char* canvas) { return dynamic_cast<Canvas*>(scene().findWidget(canvas))->mainButtons; };
  EXPECT_EQ(mains("mainMenu"), std::vector<std::string>{"startButton"});
  EXPECT_EQ(mains("gameMenu"), std::vector<std::string>{"continueButton"});
  EXPECT_EQ(mains("pauseMenu"), (std::vector<std::string>{"resumeButton", "playButton"}));
}

TEST_F(ScreenLayoutTest, AnUnknownScreenToPreviewIsNamedInTheError) {
  build();
  try {
    previewScreen(game(), "credits");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"credits\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hh
