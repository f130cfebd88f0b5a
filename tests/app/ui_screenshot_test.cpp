#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/data_dir.hpp"
#include "platform/ui/layout.hpp"
#include "scene/screen_preview.hpp"
#include "support/game_fixture.hpp"
#include "support/picture.hpp"
#include "support/run_binary.hpp"

namespace hh {
namespace {

// The pause screen drawn by the game in its window, checked against where
// the layout says its parts are.
class UiScreenshotTest : public test::GameFixture {
 protected:
  test::Picture shoot(const std::string& screen, glm::ivec2 size) {
    const auto shot = dataDir() / (screen + ".png");
    const std::string command = "xvfb-run -a -s '-screen 0 1600x2600x24' " + test::quoted(HH_BINARY) +
                                " play --data-dir " + test::quoted((dataDir() / "play").string()) +
                                " --ui-preview " + screen + " --width " + std::to_string(size.x) + " --height " +
                                std::to_string(size.y) + " --frames 10 --screenshot " + test::quoted(shot.string()) +
                                " >/dev/null 2>" + test::quoted((dataDir() / "err.txt").string()) + " </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << test::readFile(dataDir() / "err.txt");
    return test::Picture::load(shot);
  }
  ui::Box where(const std::string& screen, glm::ivec2 size, const char* widget) {
    build();
    previewScreen(game(), screen);
    scene().screen = {glm::vec2{size}, {}};
    frames(1);
    return ui::boxOf(*scene().findWidget(widget), scene().screen);
  }
};

TEST_F(UiScreenshotTest, ThePauseScreenShowsItsButtonsWhereTheLayoutPutsThem) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  for (glm::ivec2 size : {glm::ivec2{540, 960}, glm::ivec2{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    const test::Picture pic = shoot("pause", size);
    ASSERT_TRUE(pic.rgb);
    ASSERT_EQ(glm::ivec2(pic.width, pic.height), size);

    // Just inside the bottom of each pill, below its words: its own colour.
    auto fill = [&](const char* widget) {
      const ui::Box b = where("pause", size, widget);
      return pic.atFromBottom({b.centre().x, b.min.y + b.size().y * 0.1f});
    };
    const glm::ivec3 resume = fill("resumeButton");
    EXPECT_GT(resume.r, 200) << "orange resume";
    EXPECT_LT(resume.b, 90) << "orange resume";
    const glm::ivec3 home = fill("homeButton");
    EXPECT_GT(home.b, 170) << "blue home";
    EXPECT_LT(home.r, 110) << "blue home";

    // The words: white strokes across the middle of the resume button.
    const ui::Box b = where("pause", size, "resumeButton");
    int white = 0;
    for (float x = b.centre().x; x < b.max.x; x += 1.0f) {
      const glm::ivec3 c = pic.atFromBottom({x, b.centre().y});
      white += c.r > 230 && c.g > 230 && c.b > 230;
    }
    EXPECT_GT(white, size.x / 100) << "no caption on the resume button";

    // The game-over picture is hidden in the pause layout: the dimmed world
    // shows where it would be.
    const ui::Box over = where("pause", size, "gameOverImage");
    const glm::ivec3 behind = pic.atFromBottom(over.centre());
    EXPECT_LT(behind.r, 140) << "game-over picture shown while paused";
  }
}

// A real game over, reached as a player reaches it: Start pressed at launch
// on a saved game past the tutorial, and no steering. The first row ends the
// run, the continue offer runs out, and the game-over screen shows its
// picture where the layout puts it.
TEST_F(UiScreenshotTest, ARealGameOverShowsItsPicture) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  const std::filesystem::path folder = dataDir() / "play";
  std::filesystem::create_directories(folder);
  {
    Log log;
    SqliteStore::open(preferencesFile(folder), log)->setInt("istutorial", 1);
  }
  const glm::ivec2 size{540, 960};
  const auto shot = dataDir() / "over.png";
  const std::string command = "xvfb-run -a -s '-screen 0 1600x2600x24' " + test::quoted(HH_BINARY) +
                              " play --autostart --data-dir " + test::quoted(folder.string()) +
                              " --width 540 --height 960 --frames 620 --screenshot " + test::quoted(shot.string()) +
                              " >/dev/null 2>" + test::quoted((dataDir() / "err.txt").string()) + " </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << test::readFile(dataDir() / "err.txt");
  const test::Picture pic = test::Picture::load(shot);
  ASSERT_TRUE(pic.rgb);
  ASSERT_EQ(glm::ivec2(pic.width, pic.height), size);

  build();
  scene().screen = {glm::vec2{size}, {}};
  frames(1);
  auto box = [&](const char* widget) { return ui::boxOf(*scene().findWidget(widget), scene().screen); };
  const ui::Box play = box("playButton");
  const glm::ivec3 newGame = pic.atFromBottom({play.centre().x, play.min.y + play.size().y * 0.1f});
  ASSERT_TRUE(newGame.r > 200 && newGame.b < 90) << "no orange new-game button: the run has not ended";

  // The picture: a red and orange burst round a white car, over the dimmed
  // world, whose brightest reds the backdrop takes below 140.
  const ui::Box over = box("gameOverImage");
  int burst = 0, car = 0, all = 0;
  for (float y = over.min.y; y < over.max.y; y += 2.0f)
    for (float x = over.min.x; x < over.max.x; x += 2.0f) {
      const glm::ivec3 c = pic.atFromBottom({x, y});
      burst += c.r > 200 && c.g < 170 && c.b < 110;
      car += c.r > 220 && c.g > 220 && c.b > 220;
      ++all;
    }
  EXPECT_GT(burst, all / 20) << "no burst in the game-over picture's place";
  EXPECT_GT(car, all / 100) << "no car in the game-over picture's place";
}

// The same real game over, on a save whose best the run beats or does not:
// a new best shows the gold badge at the score's corner and no best line; a
// lesser score shows the saved best under the score, its trophy right beside
// its words, and no badge.
TEST_F(UiScreenshotTest, ARealGameOverShowsTheNewBestBadgeOnlyWhenTheRunBeatsTheBest) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  const struct {
    const char* name;
    int best;
    bool badge;
    glm::ivec2 size;
  } cases[] = {{"first", 0, true, {540, 960}},
               {"beaten", 5, true, {540, 960}},
               {"lesser", 99999, false, {540, 960}},
               {"lesser, landscape", 99999, false, {1280, 720}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    scene().screen = {glm::vec2{c.size}, {}};
    frames(1);
    auto box = [&](const char* widget) { return ui::boxOf(*scene().findWidget(widget), scene().screen); };
    const ui::Box badge = box("newBest");
    const ui::Box bestLine = box("pauseMenuBest");
    const std::filesystem::path folder = dataDir() / c.name;
    std::filesystem::create_directories(folder);
    {
      Log log;
      auto store = SqliteStore::open(preferencesFile(folder), log);
      store->setInt("istutorial", 1);
      if (c.best > 0) store->setInt("highscore", c.best);
    }
    const auto shot = dataDir() / (std::string(c.name) + ".png");
    const std::string command = "xvfb-run -a -s '-screen 0 1600x2600x24' " + test::quoted(HH_BINARY) +
                                " play --autostart --data-dir " + test::quoted(folder.string()) + " --width " +
                                std::to_string(c.size.x) + " --height " + std::to_string(c.size.y) +
                                " --frames 620 --screenshot " + test::quoted(shot.string()) + " >/dev/null 2>" +
                                test::quoted((dataDir() / "err.txt").string()) + " </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << test::readFile(dataDir() / "err.txt");
    const test::Picture pic = test::Picture::load(shot);
    ASSERT_TRUE(pic.rgb);

    // Gold: the badge's fill, which nothing else on the screen shows there.
    const auto gold = [](glm::ivec3 p) { return p.r > 220 && p.g > 160 && p.b < 90; };
    const auto white = [](glm::ivec3 p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    auto goldIn = [&](const ui::Box& b) {
      int golden = 0, all = 0;
      for (float y = b.min.y; y < b.max.y; y += 2.0f)
        for (float x = b.min.x; x < b.max.x; x += 2.0f) {
          golden += gold(pic.atFromBottom({x, y}));
          ++all;
        }
      return static_cast<float>(golden) / static_cast<float>(all);
    };
    // White: the best line's words over the dimmed world; gold before them,
    // its trophy.
    int whites = 0;
    for (float x = bestLine.min.x; x < bestLine.max.x; x += 1.0f) whites += white(pic.atFromBottom({x, bestLine.centre().y}));
    float words = bestLine.max.x, trophy = -1.0f;
    for (float y = bestLine.min.y; y < bestLine.max.y; y += 1.0f)
      for (float x = bestLine.min.x; x < words; x += 1.0f)
        if (white(pic.atFromBottom({x, y}))) words = x;
    for (float y = bestLine.min.y; y < bestLine.max.y; y += 1.0f)
      for (float x = bestLine.min.x; x < words; x += 1.0f)
        if (gold(pic.atFromBottom({x, y}))) trophy = std::max(trophy, x);
    if (c.badge) {
      EXPECT_GT(goldIn(badge), 0.3f) << "no new-best badge";
      EXPECT_EQ(whites, 0) << "the best line shows beside a new best";
    } else {
      EXPECT_LT(goldIn(badge), 0.02f) << "a new-best badge for a lesser score";
      EXPECT_GT(whites, c.size.x / 100) << "no best line under a lesser score";
      EXPECT_GE(trophy, 0.0f) << "no trophy before the best line's words";
      EXPECT_LT(words - trophy, bestLine.size().y * 0.5f) << "the trophy stands apart from its words";
    }
  }
}

// A first launch: the autopilot presses Start and drives the tutorial; by
// frame 360 the first row is near and the HUD asks for the left gesture.
TEST_F(UiScreenshotTest, TheTutorialsArrowShowsInTheGame) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  const auto shot = dataDir() / "arrow.png";
  const std::string command = "xvfb-run -a -s '-screen 0 1280x1000x24' " + test::quoted(HH_BINARY) +
                              " play --seed 1 --autopilot --data-dir " + test::quoted((dataDir() / "play").string()) +
                              " --frames 360 --screenshot " + test::quoted(shot.string()) + " >/dev/null 2>" +
                              test::quoted((dataDir() / "err.txt").string()) + " </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << test::readFile(dataDir() / "err.txt");
  const test::Picture pic = test::Picture::load(shot);
  ASSERT_TRUE(pic.rgb);

  build();
  scene().screen = {glm::vec2{pic.width, pic.height}, {}};
  frames(1);
  const ui::Box arrow = ui::boxOf(*scene().findWidget("leftArrow"), scene().screen);
  // The arrow's shaft crosses the middle of its box, white over the road.
  int white = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const glm::ivec3 c = pic.atFromBottom(arrow.centre() + glm::vec2{dx, dy});
      white += c.r > 200 && c.g > 200 && c.b > 200;
    }
  EXPECT_GE(white, 15) << "no left arrow where the layout puts it";
}

}  // namespace
}  // namespace hh
