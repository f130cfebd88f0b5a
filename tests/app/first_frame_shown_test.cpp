#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/renderer.hpp"
#include "platform/sdl/game_loop.hpp"
#include "platform/sdl/window.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

using FirstFrameShown = test::GameFixture;

// What play starts once its first frame is shown (the sounds' making) is
// started once, after that frame was drawn and put on screen or into the
// screenshot, never before it: counted runs of one frame and of several,
// with and without a screenshot.
TEST_F(FirstFrameShown, TheWorkLeftForLaterStartsOnceTheFirstFrameIsOnScreen) {
  std::unique_ptr<sdl::Window> window;
  try {
    window = std::make_unique<sdl::Window>(sdl::WindowOptions{"first frame test", {90, 160}, false, true, 1});
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no GL context on this machine: " << e.what();
  }
  struct Case {
    int frames;
    bool screenshot;
  };
  const std::vector<Case> cases{{1, false}, {3, false}, {1, true}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + (c.screenshot ? " frames, screenshot" : " frames"));
    close();
    build();
    // A renderer draws one scene for its life, as in play.
    gl::Renderer renderer;
    const std::filesystem::path shot = dataDir() / "shot.png";
    std::filesystem::remove(shot);
    struct Call {
      std::int64_t frame;
      int drawCalls;
      bool shotWritten;
    };
    std::vector<Call> calls;
    sdl::LoopOptions loop;
    loop.frames = c.frames;
    if (c.screenshot) loop.screenshot = shot;
    loop.firstFrameShown = [&] {
      calls.push_back({scene().frameCount(), renderer.lastDrawCalls(), std::filesystem::exists(shot)});
    };
    sdl::runGameLoop(*window, scene(), renderer, loop);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, 1);
    EXPECT_GT(calls[0].drawCalls, 0) << "called before the first frame was drawn";
    // A one-frame screenshot run shows its frame only in the picture.
    EXPECT_EQ(calls[0].shotWritten, c.screenshot && c.frames == 1);
  }
}

}  // namespace
}  // namespace hh
