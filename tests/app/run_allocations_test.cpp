#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "scene/screens/all_screens.hpp"
#include "scene/screens/hud.hpp"
#include "scene/screens/main_menu.hpp"
#include "scene/screens/pause.hpp"
#include "support/counted_allocations.hpp"
#include "players/autopilot_hands.hpp"
#include "services/analytics_manager.hpp"
#include "support/bullet_game_fixture.hpp"
#include "support/run_binary.hpp"
#include "support/screen_view.hpp"
#include "support/temp_dir.hpp"

// Under AddressSanitizer routines take their frames from the heap, so that
// a routine resumed after its end is caught.
#if defined(__SANITIZE_ADDRESS__)
#define HH_HEAP_FOR_ROUTINES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HH_HEAP_FOR_ROUTINES 1
#endif
#endif

namespace hh {
namespace {

// The game's own counter of heap allocations (bench alloc) over an
// autopilot run: once its first minute has grown every pool to the fullest
// road, no frame allocates, those of a run (spawning rows and writing log
// lines) and those between runs (crashes, offers, screens) alike.
TEST(RunAllocations, AfterTheFirstMinuteTheFramesOfARunAllocateNothing) {
  const test::TempDir dir;
  struct Kind {
    const char* line;
    int leastFrames;  // so that the kind was met at all
  };
  const Kind kinds[] = {
      {"after it, frames of a run (rows spawned included)", 5000},
      {"after it, frames between runs (crashes, offers, screens)", 0},
      {"after it, every frame", 7000},
  };
  for (const char* seed : {"1", "4"}) {
    SCOPED_TRACE(seed);
    const test::Run run = test::runGame({"bench", "alloc", "--seed", seed, "--frames", "10800"}, dir.path());
    if (run.exitCode != 0 && run.err.find("sanitizer owns operator new") != std::string::npos)
      GTEST_SKIP() << "this build cannot count allocations";
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.line);
      std::smatch found;
      const std::string line = std::regex_replace(k.line, std::regex(R"([()])"), R"(\$&)");
      ASSERT_TRUE(std::regex_search(run.out, found,
                                    std::regex(line + R"(: \S+ allocations a frame \((\d+) in (\d+) frames\))")))
          << run.out;
      EXPECT_GE(std::stoi(found[2]), k.leastFrames);
      EXPECT_EQ(found[1].str(), "0") << run.out;
    }
  }
}

// The moments between runs, met one after another after a minute of the
// autopilot's play on a fresh saved game, on the real physics world: presses
// go through the touch router in the frame, crashes through the car's
// contact handler.
class RunAllocationsBetweenRuns : public test::BulletGameFixture {
 protected:
  void press(std::string_view button) { ASSERT_TRUE(screens::press(scene(), button)) << button; }
  // The car runs into traffic, as it must for what follows.
  void crash() { ASSERT_TRUE(crashIntoTraffic()) << "no traffic came"; }
  // Every manoeuvre at once: a lane change each way and a jump, pressed in
  // one frame.
  void everyManoeuvre() {
    for (Key k : {Key::Left, Key::Right, Key::Up}) scene().input().pressKey(k);
    frames(1);
  }
  // Frames as the sim runs them: after each, its log lines and analytics
  // items are taken.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      scene().frame();
      scene().log().take(lines_);
      game().analytics().takeReported(reported_);
    }
  }

 private:
  Log::Taken lines_;
  std::vector<std::string> reported_;
};

TEST_F(RunAllocationsBetweenRuns, NoMomentAllocatesAfterAMinuteOfPlay) {
#ifdef HH_HEAP_FOR_ROUTINES
  GTEST_SKIP() << "this build takes routines' frames from the heap";
#endif
  // A saved game of this data version (no welcome gift), its tutorial done,
  // with diamonds for a continue.
  store().setString("appVersion", "V2");
  store().setInt("totalDiamonds", 10);
  build();
  AutopilotHands pilot(game());
  for (int f = 0; f < 3900; ++f) {
    pilot.beforeFrame();
    frames(1);
  }
  ASSERT_TRUE(gm().gameStarted());
  ASSERT_FALSE(gm().collided());
  ASSERT_FALSE(store().hasKey("highscore")) << "the first game over is one of the moments";

  struct Moment {
    const char* what;
    std::function<void()> act;
  };
  const Moment moments[] = {
      {"a crash and its continue offer", [&] { crash(), frames(30); }},
      {"a paid continue", [&] { press(screens::hud::kContinueButton), frames(30); }},
      {"every manoeuvre at once", [&] { everyManoeuvre(), frames(30); }},
      {"a game over as the offer runs out, a first high score", [&] { crash(), frames(110); }},
      {"the game-over screen", [&] { frames(120); }},
      {"a new run from it", [&] { press(screens::pause::kPlayButton), frames(120); }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    int made = 0;
    {
      const test::CountedAllocations counted;
      m.act();
      made = counted.made();
    }
    EXPECT_EQ(made, 0);
  }
  EXPECT_GT(store().getInt("highscore", 0), 0);
  EXPECT_TRUE(gm().gameStarted());
  EXPECT_FALSE(gm().collided());
}

}  // namespace
}  // namespace hh
