#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/ui/layout.hpp"
#include "screens/main.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "services/analytics_manager.hpp"
#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

using Items = std::vector<std::string>;

// The screen a player sees, by which canvases are shown.
enum class Screen { Home, Shop, Intro, Running, Paused, GameOver };

class ScreenFlow : public test::GameFixture {
 protected:
  void SetUp() override { build(); }
  bool tap(std::string_view button) { return test::tap(scene(), button); }
  bool seen(std::string_view name) { return test::seen(scene(), name); }
  Items reported() { return game().analytics().takeReported(); }
  Screen screen() {
    const bool home = seen("mainMenu"), shop = seen("shopMenu"), hud = seen("gameMenu"), pause = seen("pauseMenu");
    if (home && !shop && !hud && !pause) return Screen::Home;
    if (shop && !home && !hud && !pause) return Screen::Shop;
    if (hud && !home && !shop && !pause) return Screen::Running;
    if (pause && !home && !shop && !hud) return seen("playButton") ? Screen::GameOver : Screen::Paused;
    EXPECT_TRUE(!home && !shop && !hud && !pause) << "two screens at once";
    return Screen::Intro;
  }
  // Start, then the whole intro: the run is going when this returns.
  void startRun() {
    ASSERT_TRUE(tap("startButton"));
    for (int f = 0; f < 400 && !gm().gameStarted(); ++f) frames(1);
    ASSERT_TRUE(gm().gameStarted());
  }
  // A crash whose continue offer runs out.
  void crashToGameOver() {
    gm().gameCollided();
    frames(101);
    ASSERT_EQ(screen(), Screen::GameOver);
  }
};

TEST_F(ScreenFlow, LaunchShowsTheMainMenuAlone) {
  EXPECT_EQ(screen(), Screen::Home);
  EXPECT_TRUE(seen("startButton"));
  EXPECT_TRUE(seen("shopButton"));
  EXPECT_FALSE(seen("quitbox"));
  EXPECT_EQ(test::text(scene(), "highScoreValue"), "0");
  EXPECT_FALSE(gm().gameStarted());
}

// Every transition of the screens, in play order, with the analytics item it
// reports (and nothing else reported meanwhile).
TEST_F(ScreenFlow, EachTransitionReachesItsScreenAndReportsItsItem) {
  struct Step {
    const char* what;
    std::function<void()> act;
    Screen after;
    Items items;
  };
  const std::vector<Step> steps{
      {"shop", [&] { tap("shopButton"); }, Screen::Shop, {}},
      {"close the shop", [&] { tap("CloseButton"); }, Screen::Home, {}},
      {"start", [&] { tap("startButton"); frames(1); }, Screen::Intro, {"Start"}},
      {"the intro ends", [&] { while (!gm().gameStarted()) frames(1); }, Screen::Running, {}},
      {"pause", [&] { tap("pauseButton"); }, Screen::Paused, {"Paused"}},
      {"resume", [&] { tap("resumeButton"); }, Screen::Running, {"Resumed"}},
      {"pause again", [&] { tap("pauseButton"); }, Screen::Paused, {"Paused"}},
      {"home", [&] { tap("homeButton"); }, Screen::Home, {"Home"}},
      {"start again", [&] { startRun(); }, Screen::Running, {"Start"}},
      {"crash, offer runs out", [&] { crashToGameOver(); }, Screen::GameOver, {"Ended"}},
      {"new game", [&] { tap("playButton"); }, Screen::Running, {"New Game"}},
      {"crash again", [&] { crashToGameOver(); }, Screen::GameOver, {"Ended"}},
      {"home from game over", [&] { tap("homeButton"); }, Screen::Home, {"Home"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(screen(), s.after);
    EXPECT_EQ(reported(), s.items);
  }
}

// The pause key (P, a pad's Start) pauses a run and resumes it, as the two
// buttons do, and does nothing where no run can be paused.
TEST_F(ScreenFlow, ThePauseKeyPausesARunAndResumesIt) {
  auto pauseKey = [&] {
    scene().input().pressKey(Key::Pause);
    frames(1);
  };
  const std::vector<std::pair<const char*, std::function<void()>>> unpausable{
      {"home", [] {}},
      {"shop", [&] { tap("shopButton"); }},
      {"intro", [&] { tap("CloseButton"), tap("startButton"), frames(1); }}};
  for (const auto& [what, reach] : unpausable) {
    SCOPED_TRACE(what);
    reach();
    const Screen before = screen();
    reported();
    pauseKey();
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(reported(), Items{});
  }
  while (!gm().gameStarted()) frames(1);
  pauseKey();
  EXPECT_EQ(screen(), Screen::Paused);
  EXPECT_EQ(reported(), Items{"Paused"});
  pauseKey();
  EXPECT_EQ(screen(), Screen::Running);
  EXPECT_EQ(reported(), Items{"Resumed"});
  crashToGameOver();
  reported();
  pauseKey();
  EXPECT_EQ(screen(), Screen::GameOver);
  EXPECT_EQ(reported(), Items{});
}

// A pad's south button is the main button and a jump at once: the press that
// resumes a run or takes the continue offer is not also a jump.
TEST_F(ScreenFlow, ThePressThatResumesIsNotAlsoAJump) {
  startRun();
  auto south = [&] {
    scene().input().pressKey(Key::Enter);
    scene().input().pressKey(Key::Up);
    scene().input().setKeySource(KeySource::Pad);
    frames(1);
  };
  tap("pauseButton");
  ASSERT_EQ(screen(), Screen::Paused);
  south();
  ASSERT_EQ(screen(), Screen::Running);
  EXPECT_EQ(gm().jumping(), 0);
  frames(30);
  south();  // in the run, the same press jumps
  EXPECT_EQ(gm().jumping(), 1);
}

// The menu's hint for keys and pads shows only once a player's hand pressed
// one, and tells the keys of the hand that pressed last.
TEST_F(ScreenFlow, TheMenuHintsAtTheKeysOfTheHandThatPressedThem) {
  auto press = [&](Key k, KeySource from) {
    scene().input().pressKey(k);
    scene().input().setKeySource(from);
    frames(1);
  };
  tap("shopButton"), tap("CloseButton");
  press(Key::Left, KeySource::None);  // a player made of code
  EXPECT_FALSE(seen("keysHint"));
  press(Key::Left, KeySource::Keyboard);
  ASSERT_TRUE(seen("keysHint"));
  EXPECT_EQ(test::text(scene(), "keysHint"), "Arrows or WASD: steer and jump   Enter: play   P: pause");
  press(Key::Down, KeySource::Pad);
  EXPECT_EQ(test::text(scene(), "keysHint"), "D-pad or stick: steer and jump   A: play   Start: pause");
  frames(1);
  EXPECT_TRUE(seen("keysHint"));  // it stays
}

TEST_F(ScreenFlow, BothLayoutsOfThePauseScreen) {
  startRun();
  tap("pauseButton");
  for (const char* on : {"resumeButton", "homeButton", "soundPauseButton", "musicPauseButton"}) EXPECT_TRUE(seen(on)) << on;
  for (const char* off : {"playButton", "gameOverImage"}) EXPECT_FALSE(seen(off)) << off;
  tap("resumeButton");
  crashToGameOver();
  for (const char* on : {"playButton", "homeButton", "gameOverImage"}) EXPECT_TRUE(seen(on)) << on;
  for (const char* off : {"resumeButton", "soundPauseButton", "musicPauseButton"}) EXPECT_FALSE(seen(off)) << off;
}

TEST_F(ScreenFlow, TheMenuGoesAtTheEndOfTheStartFrameAndTheRunAfterTheMoveNotTheTurn) {
  ASSERT_TRUE(tap("startButton"));
  EXPECT_TRUE(seen("mainMenu"));  // until the end of this frame
  frames(1);
  EXPECT_FALSE(seen("mainMenu"));
  const Main& main = game().main();
  int frame = 1;
  for (; !main.rotateDone(); ++frame) frames(1);
  EXPECT_NEAR(frame / 60.0, 2.0, 0.05);
  for (; !main.translateDone(); ++frame) {
    EXPECT_FALSE(gm().gameStarted()) << frame;
    frames(1);
  }
  EXPECT_NEAR(frame / 60.0, 3.0, 0.05);
  // The frame in which the move finished has run; the run starts in the next.
  EXPECT_FALSE(gm().gameStarted());
  frames(1);
  EXPECT_TRUE(gm().gameStarted());
  EXPECT_FALSE(main.gameArmed());
}

TEST_F(ScreenFlow, NewGameAfterGameOverStartsAtOnceWithoutTheIntro) {
  startRun();
  crashToGameOver();
  const glm::quat turned = gm().mainCamera.rotation();
  ASSERT_TRUE(tap("playButton"));
  EXPECT_TRUE(gm().gameStarted());
  EXPECT_FALSE(gm().collided());
  EXPECT_EQ(gm().mainCamera.rotation(), turned);
  EXPECT_EQ(gm().mainCamera.position(), glm::vec3(0, 10, -14));
}

// However the frame times fall, the intro ends exactly at the run's pose,
// having travelled on an arc about the world origin.
TEST_F(ScreenFlow, TheIntroEndsExactlyAtTheRunPoseAlongAnArc) {
  GameObject cam = gm().mainCamera;
  const glm::vec3 home = cam.position();
  const glm::quat homeTurn = cam.rotation();
  const glm::vec3 target{0, 10, -14};
  for (float dt : {1.0f / 60.0f, 0.037f, 0.3f}) {
    SCOPED_TRACE(dt);
    gm().resetGame();
    game().main().endGame();
    scene().setFrameTime(dt);
    ASSERT_EQ(cam.position(), home);
    ASSERT_TRUE(tap("startButton"));
    float furthestFromLine = 0;
    while (!gm().gameStarted()) {
      frames(1);
      const glm::vec3 p = cam.position();
      // Its distance from the origin goes evenly from the one length to the
      // other while the direction turns; a straight move would cut inside.
      const glm::vec3 along = glm::normalize(target - home);
      furthestFromLine = std::max(furthestFromLine, glm::length((p - home) - glm::dot(p - home, along) * along));
    }
    EXPECT_EQ(cam.position(), target);
    const glm::quat expected = homeTurn * eulerDegrees(24, 180, 0);
    EXPECT_NEAR(std::abs(glm::dot(cam.rotation(), expected)), 1.0f, 1e-6f);
    EXPECT_GT(furthestFromLine, 3.0f);
  }
}

// The high score is offered by every game over and by home from the pause
// screen; only a better score replaces it, its label and its saved value.
TEST_F(ScreenFlow, HighScoreIsKeptOnlyWhenBeaten) {
  struct Case {
    int saved, run, kept;
    bool fromPause;
  };
  for (const Case c : {Case{500, 500, 500, true}, Case{500, 501, 501, true}, Case{500, 499, 500, false},
                       Case{500, 777, 777, false}}) {
    SCOPED_TRACE(c.run);
    close();
    store().setInt("highscore", c.saved);
    build();
    startRun();
    if (c.fromPause) tap("pauseButton");
    game().score().setCurrentScore(c.run);
    if (c.fromPause) {
      tap("homeButton");
    } else {
      gm().GameEnd();
    }
    EXPECT_EQ(store().getInt("highscore", -1), c.kept);
    EXPECT_EQ(test::text(scene(), "highScoreValue"), std::to_string(c.kept));
  }
}

TEST_F(ScreenFlow, PauseScreenFollowsTheScoreInPlainDigitsAndHudLabelsAreZeroFilled) {
  struct Case {
    int score, coins;
    const char *scoreText, *coinText, *pauseScore;
  };
  GameMenu& hud = game().gameMenu();
  for (const Case c : {Case{1234, 7, "0000001234", "000007", "1234"}, Case{0, 0, "0000000000", "000000", "0"},
                       Case{2147483647, 1234567, "2147483647", "1234567", "2147483647"}}) {
    hud.updateScore(c.score);
    hud.updateCoins(c.coins);
    game().pauseMenu().updateScore(c.score);
    EXPECT_EQ(test::text(scene(), "scoreText"), c.scoreText);
    EXPECT_EQ(test::text(scene(), "coinText"), c.coinText);
    EXPECT_EQ(test::text(scene(), "pauseMenuScore"), c.pauseScore);
  }
  // In a run, the pause screen keeps the score reached when it stopped.
  startRun();
  frames(30);
  tap("pauseButton");
  const std::string stopped = std::to_string(game().score().getCurrentScore());
  frames(30);
  EXPECT_EQ(test::text(scene(), "pauseMenuScore"), stopped);
}

// Start hides the menu only at the end of its frame; until the menu is shown
// again it takes no further press, so the first press of a frame wins.
TEST_F(ScreenFlow, TheFirstPressOfAFrameWins) {
  const glm::vec2 onStart = ui::boxOf(*game().mainMenu().startButton, scene().screen).centre();
  auto touch = [&](TouchPhase phase) { scene().input().addTouch({phase, onStart}); };
  // A tap whose release comes in the frame of the presses.
  auto tapBegun = [&] {
    touch(TouchPhase::Began);
    frames(1);
  };
  struct Case {
    const char* what;
    std::function<void()> before;   // the frames before
    std::function<void()> presses;  // all in one frame
    Screen after;
  };
  const std::vector<Case> cases{
      {"start alone", [] {}, [&] { tap("startButton"); }, Screen::Intro},
      {"two clicks on start", [] {}, [&] { tap("startButton"), tap("startButton"); }, Screen::Intro},
      {"a tap on start and Enter", tapBegun,
       [&] { touch(TouchPhase::Ended), scene().input().pressKey(Key::Enter); }, Screen::Intro},
      {"a click on start and Space", [] {},
       [&] { tap("startButton"), scene().input().pressKey(Key::Space); }, Screen::Intro},
      {"two taps on start", [] {},
       [&] { touch(TouchPhase::Began), touch(TouchPhase::Ended), touch(TouchPhase::Began), touch(TouchPhase::Ended); },
       Screen::Intro},
      {"start and shop", [] {}, [&] { tap("startButton"), tap("shopButton"); }, Screen::Intro},
      {"start and quit", [] {}, [&] { tap("startButton"), tap("quit"); }, Screen::Intro},
      {"shop and start", [] {}, [&] { tap("shopButton"), tap("startButton"); }, Screen::Shop},
  };
  std::size_t introRoutines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close();
    build();
    c.before();
    const glm::quat home = gm().mainCamera.rotation();
    const std::size_t routines = scene().routineCount();
    c.presses();
    frames(1);
    EXPECT_EQ(screen(), c.after);
    if (c.after == Screen::Shop) {
      EXPECT_EQ(reported(), Items{});
      continue;
    }
    EXPECT_EQ(reported(), Items{"Start"});
    // One intro: the routines of a lone Start, and a turn made once.
    if (introRoutines == 0) introRoutines = scene().routineCount() - routines;
    EXPECT_EQ(scene().routineCount() - routines, introRoutines);
    EXPECT_FALSE(game().mainMenu().quitting());
    for (int f = 0; f < 400 && !gm().gameStarted(); ++f) frames(1);
    EXPECT_EQ(screen(), Screen::Running);
    EXPECT_NEAR(std::abs(glm::dot(gm().mainCamera.rotation(), home * eulerDegrees(24, 180, 0))), 1.0f, 1e-6f);
    EXPECT_EQ(reported(), Items{});
  }
}

// The back key opens and closes the quit box in every screen state; the box
// hides only the start button, and the menu shows it as it was left.
TEST_F(ScreenFlow, EscapeTogglesTheQuitBoxInEveryState) {
  const std::vector<std::pair<Screen, std::function<void()>>> states{
      {Screen::Home, [] {}},
      {Screen::Shop, [&] { tap("shopButton"); }},
      {Screen::Intro, [&] { tap("startButton"); frames(2); }},
      {Screen::Running, [&] { while (!gm().gameStarted()) frames(1); }},
      {Screen::Paused, [&] { tap("pauseButton"); }},
      {Screen::GameOver, [&] { tap("resumeButton"); crashToGameOver(); }},
  };
  auto escape = [&] {
    scene().input().pressKey(Key::Escape);
    frames(1);
  };
  for (const auto& [state, reach] : states) {
    SCOPED_TRACE(static_cast<int>(state));
    reach();
    ASSERT_EQ(screen(), state);
    escape();
    EXPECT_TRUE(game().mainMenu().quitting());
    EXPECT_TRUE(game().mainMenu().quitbox.activeSelf());
    EXPECT_FALSE(scene().object(game().mainMenu().startButton->object()).activeSelf());
    EXPECT_TRUE(scene().object(game().mainMenu().shopButton->object()).activeSelf());
    EXPECT_EQ(screen(), state);
    if (state == Screen::Shop) tap("CloseButton");
    if (state == Screen::Home || state == Screen::Shop) {
      EXPECT_FALSE(seen("startButton"));
      EXPECT_TRUE(seen("shopButton"));  // still usable with the box open
      EXPECT_TRUE(seen("quitbox"));
    }
    escape();
    EXPECT_FALSE(game().mainMenu().quitting());
    EXPECT_FALSE(game().mainMenu().quitbox.activeSelf());
    EXPECT_TRUE(scene().object(game().mainMenu().startButton->object()).activeSelf());
  }

  // Opened during a run, the box is there when the menu comes back.
  escape();
  tap("homeButton");
  EXPECT_TRUE(seen("quitbox"));
  EXPECT_FALSE(seen("startButton"));
  ASSERT_TRUE(tap("no"));
  EXPECT_FALSE(seen("quitbox"));
  EXPECT_TRUE(seen("startButton"));
  ASSERT_TRUE(tap("quit"));
  EXPECT_FALSE(scene().quitRequested());
  ASSERT_TRUE(tap("yes"));
  EXPECT_TRUE(scene().quitRequested());
}

}  // namespace
}  // namespace hh
