#include "scene/window_away.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/renderer.hpp"
#include "platform/sdl/game_loop.hpp"
#include "platform/sdl/window.hpp"
#include "scene/screens/all_screens.hpp"
#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

using Items = std::vector<std::string>;

class WindowAway : public test::GameFixture {
 protected:
  Items reported() { return game().analytics().takeReported(); }
};

// Leaving pauses a run that could be paused; wherever the pause button
// cannot be pressed, the game holds its frames while the window is away,
// and so does the run just paused by leaving.
TEST_F(WindowAway, LeavingPausesWhatCanBePausedAndHoldsTheRest) {
  struct Case {
    const char* what;
    bool tutorial;
    std::function<void()> reach;
    bool pauses;
  };
  const std::vector<Case> cases{
      {"home", false, [] {}, false},
      {"shop", false, [&] { test::tap(scene(), "shopButton"); }, false},
      {"intro", false, [&] { test::tap(scene(), "startButton"), frames(2); }, false},
      {"tutorial", true, [&] { gm().initGame(), frames(5); }, false},
      {"run", false, [&] { gm().initGame(), frames(5); }, true},
      {"continue offer", false, [&] { gm().initGame(), frames(5), gm().gameCollided(); }, true},
      {"paused", false, [&] { gm().initGame(), frames(5), test::tap(scene(), "pauseButton"); }, false},
      {"game over", false, [&] { gm().initGame(), frames(5), gm().GameEnd(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close();
    store().setInt("istutorial", c.tutorial ? 0 : 1);
    build();
    c.reach();
    reported();
    EXPECT_EQ(holdsWhileAway(scene()), !c.pauses);
    pauseOnLeaving(scene());
    EXPECT_EQ(reported(), c.pauses ? Items{"Paused"} : Items{});
    EXPECT_TRUE(holdsWhileAway(scene()));
  }
}

void pushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(what);
  SDL_PushEvent(&e);
}

// In the window's own loop, as `play` wires it: focus lost in the intro and
// again in the run holds every frame, routine and second of the game until
// focus is back; the run is paused by the second.
TEST_F(WindowAway, TheWindowsLoopHoldsTheGameUntilFocusIsBack) {
  std::unique_ptr<sdl::Window> window;
  try {
    window = std::make_unique<sdl::Window>(sdl::WindowOptions{"away test", {90, 160}, false, true, 1});
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no GL context on this machine: " << e.what();
  }
  gl::Renderer renderer;
  build();
  ASSERT_TRUE(screens::press(scene(), "startButton"));
  struct Away {
    std::int64_t leftAt = -1, backAt = -1;
    double timeLeft = -1, timeBack = -1;
    glm::vec3 cameraLeft{0}, cameraBack{0};
    int held = 0;
  };
  std::vector<Away> aways;
  std::int64_t runFrom = -1;

  sdl::LoopOptions loop;
  loop.frames = 240;
  loop.beforeFrame = [&] {
    if (runFrom < 0 && gm().gameStarted()) runFrom = scene().frameCount();
    if (scene().frameCount() == 30 || (runFrom >= 0 && scene().frameCount() == runFrom + 20))
      pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  };
  loop.onFocusLost = [&] {
    pauseOnLeaving(scene());
    aways.push_back({scene().frameCount(), -1, scene().time(), -1, gm().mainCamera.position(), {}, 0});
  };
  loop.onFocusGained = [&] {
    aways.back().backAt = scene().frameCount();
    aways.back().timeBack = scene().time();
    aways.back().cameraBack = gm().mainCamera.position();
  };
  // Each turn of the held loop is woken at once; the fifth brings focus back.
  loop.holdWhileAway = [&] {
    const bool hold = holdsWhileAway(scene());
    if (hold) pushWindowEvent(++aways.back().held == 5 ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_NONE);
    return hold;
  };
  sdl::runGameLoop(*window, scene(), renderer, loop);

  EXPECT_EQ(scene().frameCount(), 240);
  ASSERT_GT(runFrom, 30);
  ASSERT_EQ(aways.size(), 2u);
  for (const Away& a : aways) {
    SCOPED_TRACE(a.leftAt);
    EXPECT_GE(a.held, 5);
    EXPECT_EQ(a.backAt, a.leftAt);
    EXPECT_EQ(a.timeBack, a.timeLeft);
    EXPECT_EQ(a.cameraBack, a.cameraLeft);
  }
  EXPECT_GT(aways[1].leftAt, runFrom);
  EXPECT_EQ(reported(), (Items{"Start", "Paused"}));
  EXPECT_TRUE(gm().gamePaused());
}

}  // namespace
}  // namespace hh
