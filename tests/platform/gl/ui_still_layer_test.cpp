#include "platform/gl/ui_still_layer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "powers/power_up_manager.hpp"
#include "scene/screen_preview.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/overlay_pass.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/sdl/window.hpp"
#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

class UiStillLayerTest : public test::GameFixture {
 protected:
  void SetUp() override {
    try {
      window_ = std::make_unique<sdl::Window>(sdl::WindowOptions{"still layer test", {64, 64}, false, true, 1});
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no GL context on this machine: " << e.what();
    }
    build();
  }
  std::unique_ptr<sdl::Window> window_;
};

// The largest difference of any channel of any pixel, and where it is.
struct Difference {
  int most = 0;
  int x = 0, y = 0;
};
Difference differenceOf(const gl::Image& a, const gl::Image& b) {
  Difference d;
  for (int y = 0; y < a.size.y; ++y)
    for (int x = 0; x < a.size.x; ++x)
      for (int c = 0; c < 4; ++c) {
        const int by = std::abs(int{a.at(x, y)[c]} - int{b.at(x, y)[c]});
        if (by > d.most) d = {by, x, y};
      }
  return d;
}

// A run's HUD drawn through the renderer with the kept picture comes out as
// the HUD drawn whole in every frame, to a level or two of rounding (the
// picture keeps colours in eight bits, premultiplied), with the world, the
// edge smoothing and the pause screen's dimming all in the picture, through
// the states a run goes through.
TEST_F(UiStillLayerTest, TheKeptPictureUnderTheLiveQuadsIsTheUiDrawnWhole) {
  const glm::ivec2 size{360, 640};
  scene().screen.size = glm::vec2{size};
  struct Step {
    const char* state;
    std::function<void()> begin;
    std::function<void(int)> everyFrame;
    int frames;
    bool hud;  // shown at the end
  };
  const Step steps[] = {
      {"the home screen", [] {}, [](int) {}, 40, false},
      // The intro takes three seconds before the HUD comes.
      {"a run begun: the HUD easing in, the score ticking",
       [&] { ASSERT_TRUE(test::tap(scene(), "startButton")); }, [](int) {}, 250, true},
      {"coins taken every few frames, each rise floating up", [] {},
       [&](int f) {
         if (f % 4 == 0) game().score().AddCoin();
       },
       50, true},
      {"a power shown, its card glowing", [&] { game().powerUpManager().EnablePowerMagnet(); }, [](int) {}, 50, true},
      {"paused: the pause screen easing in over the HUD", [&] { ASSERT_TRUE(test::tap(scene(), "pauseButton")); },
       [](int) {}, 50, false},
  };
  for (const gl::AntiAliasing aa : {gl::AntiAliasing::Fxaa, gl::AntiAliasing::Off}) {
    SCOPED_TRACE(gl::nameOf(aa));
    build();
    scene().screen.size = glm::vec2{size};
    gl::Renderer kept({aa, {}, {}, true});
    gl::Renderer whole({aa, {}, {}, false});
    gl::OffscreenTarget keptPicture(size), wholePicture(size);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.state);
      step.begin();
      std::size_t mostStill = 0;
      for (int f = 0; f < step.frames; ++f) {
        frames(1);
        step.everyFrame(f);
        keptPicture.bind();
        kept.draw(scene(), 1.0f, size);
        wholePicture.bind();
        whole.draw(scene(), 1.0f, size);
        mostStill = std::max(mostStill, kept.lastStillUiQuads());
        EXPECT_EQ(whole.lastStillUiQuads(), 0u);
        if (f < 3 || f % 10 == 9) {
          const Difference d = differenceOf(keptPicture.read(), wholePicture.read());
          EXPECT_LE(d.most, 2) << "frame " << f << ", at " << d.x << ", " << d.y;
        }
      }
      EXPECT_GT(mostStill, 0u) << "nothing was drawn from the kept picture";
      EXPECT_EQ(test::seen(scene(), "scoreText"), step.hud);
    }
  }
}

// The picture is drawn again when a text changes, once as its old glyphs
// leave it and once when the new ones have stayed long enough to join it, and
// when the screen's size changes; never while nothing changes.
TEST_F(UiStillLayerTest, ThePictureIsDrawnAgainWhenATextChangesAndOnlyThen) {
  previewScreen(game(), "hud");
  gl::OverlayPass pass;
  gl::OffscreenTarget target({540, 960});
  scene().screen.size = {540, 960};
  frames(1);
  const auto draw = [&](int times) {
    target.bind();
    for (int i = 0; i < times; ++i) pass.draw(scene(), target.size());
  };
  const int settle = static_cast<int>(gl::UiStillLayer::kSettle);
  draw(settle);
  EXPECT_EQ(pass.stillRedraws(), 0u) << "kept before it had settled";
  draw(1);
  EXPECT_EQ(pass.stillRedraws(), 1u);
  EXPECT_EQ(pass.stillQuads(), pass.quads()) << "the preview's HUD holds still";
  draw(60);
  EXPECT_EQ(pass.stillRedraws(), 1u) << "drawn again with nothing changed";

  dynamic_cast<Label*>(scene().findWidget("scoreText"))->text = "0000001235";
  draw(1);
  EXPECT_EQ(pass.stillRedraws(), 2u) << "the old last digit stayed in the picture";
  EXPECT_LT(pass.stillQuads(), pass.quads());
  draw(settle - 1);
  EXPECT_EQ(pass.stillRedraws(), 2u);
  draw(1);
  EXPECT_EQ(pass.stillRedraws(), 3u) << "the new digit never joined the picture";
  EXPECT_EQ(pass.stillQuads(), pass.quads());
  draw(60);
  EXPECT_EQ(pass.stillRedraws(), 3u);

  gl::OffscreenTarget larger({600, 1000});
  scene().screen.size = {600, 1000};
  larger.bind();
  for (int i = 0; i < settle + 1; ++i) pass.draw(scene(), larger.size());
  EXPECT_EQ(pass.stillRedraws(), 4u) << "the picture kept its old size";
}

}  // namespace
}  // namespace hh
