#include "platform/gl/overlay_pass.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "scene/screen_preview.hpp"
#include "screens/game_menu.hpp"
#include "screens/pause_menu.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/ui_atlas_file.hpp"
#include "platform/ui/layout.hpp"
#include "platform/sdl/window.hpp"
#include "support/counted_allocations.hpp"
#include "support/game_fixture.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

class OverlayPassTest : public test::GameFixture {
 protected:
  void SetUp() override {
    try {
      window_ = std::make_unique<sdl::Window>(sdl::WindowOptions{"overlay test", {64, 64}, false, true, 1});
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no GL context on this machine: " << e.what();
    }
    build();
    previewScreen(game(), "hud");
  }
  std::size_t drawCounted(gl::OverlayPass& pass, gl::OffscreenTarget& target) {
    target.bind();
    const test::CountedAllocations counted;
    pass.draw(scene(), target.size());
    return static_cast<std::size_t>(counted.made());
  }
  std::unique_ptr<sdl::Window> window_;
};

TEST_F(OverlayPassTest, ASteadyFrameAllocatesNothingAndNeitherDoesTheOneAfterATextChange) {
  gl::OverlayPass pass;
  gl::OffscreenTarget target({540, 960});
  scene().screen.size = {540, 960};
  frames(1);
  drawCounted(pass, target);
  const std::size_t quads = pass.quads();
  EXPECT_GT(quads, 40u);
  EXPECT_EQ(drawCounted(pass, target), 0u);

  auto* score = dynamic_cast<Label*>(scene().findWidget("scoreText"));
  score->text = "0000001235";
  drawCounted(pass, target);
  EXPECT_EQ(pass.quads(), quads);
  EXPECT_EQ(drawCounted(pass, target), 0u) << "the changed text settles: steady again";
}

// Once the HUD has settled into the kept picture, neither a frame drawn from
// it nor the frames that draw it again after a text change allocate.
TEST_F(OverlayPassTest, FramesFromTheKeptPictureAndItsRedrawingAllocateNothing) {
  gl::OverlayPass pass;
  gl::OffscreenTarget target({540, 960});
  scene().screen.size = {540, 960};
  frames(1);
  const int settle = static_cast<int>(gl::UiStillLayer::kSettle);
  for (int i = 0; i <= settle; ++i) drawCounted(pass, target);
  ASSERT_GT(pass.stillQuads(), 0u);
  EXPECT_EQ(drawCounted(pass, target), 0u);

  dynamic_cast<Label*>(scene().findWidget("scoreText"))->text = "0000001235";
  drawCounted(pass, target);
  const std::size_t redraws = pass.stillRedraws();
  std::size_t allocated = 0;
  for (int i = 0; i <= settle; ++i) allocated += drawCounted(pass, target);
  EXPECT_GT(pass.stillRedraws(), redraws) << "the new digit never joined the picture";
  EXPECT_EQ(allocated, 0u);
}

// What the first picture holds is drawn whole from then on, never eased in
// again; a screen shown later starts faded.
TEST_F(OverlayPassTest, OnlyAScreenShownAfterTheFirstPictureEasesIn) {
  gl::OverlayPass pass;
  gl::OffscreenTarget target({540, 960});
  scene().screen.size = {540, 960};
  frames(1);
  // A fresh pass draws everything whole: all it shows is in its first picture.
  const auto drawn = [&](gl::OverlayPass& by) {
    target.bind();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    by.draw(scene(), target.size());
    return target.read().rgba;
  };
  const auto whole = [&] {
    gl::OverlayPass fresh;
    return drawn(fresh);
  };
  const auto first = drawn(pass);
  EXPECT_EQ(drawn(pass), first) << "the first picture's screens eased in again";
  EXPECT_EQ(first, whole());

  game().gameMenu().disable();
  game().pauseMenu().enable();
  EXPECT_NE(drawn(pass), whole()) << "the pause screen showed at once";
}

// The game's screens drawn over a plain picture as a player's taps and
// touches change them.
class ScreensDrawnTest : public OverlayPassTest {
 protected:
  void SetUp() override {
    OverlayPassTest::SetUp();
    if (window_) target_.emplace(glm::ivec2{540, 960});
  }
  gl::Image drawn(gl::OverlayPass& by) {
    target_->bind();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    by.draw(scene(), target_->size());
    return target_->read();
  }
  gl::Image whole() {
    gl::OverlayPass fresh;
    return drawn(fresh);
  }
  // How much of `before` a picture still shows in a box, where it and
  // `after` differ: 1 all, 0 none.
  static float share(const gl::Image& pic, const gl::Image& before, const gl::Image& after, ui::Box box) {
    double from = 0.0, all = 0.0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
      for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
        const int row = pic.size.y - 1 - y;
        const glm::vec4 p{pic.at(x, row)}, b{before.at(x, row)}, a{after.at(x, row)};
        for (int c = 0; c < 3; ++c) {
          from += std::abs(p[c] - a[c]);
          all += std::abs(b[c] - a[c]);
        }
      }
    return all > 0.0 ? static_cast<float>(from / all) : 0.0f;
  }
  void touch(TouchPhase phase, glm::vec2 at) {
    scene().input().addTouch({phase, at});
    frames(1);
  }
  std::optional<gl::OffscreenTarget> target_;
};

// A screen (or the quit box) left by a player's tap keeps being drawn,
// fading and sinking, for a fifth of a second, and takes no touch while it
// fades; what it gave way to eases in beside it.
TEST_F(ScreensDrawnTest, AScreenLeftFadesOutOverAFifthOfASecondAndTakesNoTouch) {
  const struct {
    const char* name;
    const char* preview;
    const char* tapped;  // by the player, leaving the screen
    const char* measured;  // on the screen left, where what follows draws nothing that moves
    const char* rewritten;  // words the tap changes on the screen left, if any
  } cases[] = {
      {"the quit box closed", "quit", "no", "quitbox", nullptr},
      {"the continue offer taken, its price raised", "continue", "continueButton", "continueButton", "diamondValue"},
      {"the pause screen resumed, the HUD easing in", "pause", "resumeButton", "homeButton", nullptr},
      {"the game over left for home, the main menu easing in", "gameover", "homeButton", "pauseMenuScore", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    scene().screen.size = {540, 960};
    previewScreen(game(), c.preview);
    frames(1);
    gl::OverlayPass pass;
    const gl::Image before = drawn(pass);
    const ui::Box measured = ui::boxOf(*scene().findWidget(c.measured), scene().screen);
    auto* left = dynamic_cast<Button*>(scene().findWidget(c.measured));
    if (!left) left = dynamic_cast<Button*>(scene().findWidget(c.tapped));
    const ui::Box leftBox = ui::boxOf(*left, scene().screen);

    scene().input().tapButton(c.tapped);
    frames(1);
    ASSERT_FALSE(scene().findWidget(c.measured)->shown()) << "the tap did not leave the screen";
    const gl::Image hidden = drawn(pass);
    if (c.rewritten) {
      // Still whole and in place: drawn with the words it went with.
      const ui::Box words = ui::boxOf(*scene().findWidget(c.rewritten), scene().screen);
      EXPECT_EQ(share(hidden, before, whole(), words), 1.0f) << "the words changed as it faded";
    }
    frames(6);
    const gl::Image midway = drawn(pass);
    // A touch where a button of the leaving screen is drawn is not its
    // (taken back, so that no button it may lie on acts).
    touch(TouchPhase::Began, leftBox.centre());
    EXPECT_FALSE(left->pressed) << "a fading button took a touch";
    touch(TouchPhase::Cancelled, leftBox.centre());
    frames(7);
    const gl::Image after = whole();
    EXPECT_GT(share(hidden, before, after, measured), 0.85f) << "gone at once";
    const float half = share(midway, before, after, measured);
    EXPECT_GT(half, 0.15f) << "gone in a tenth of a second";
    EXPECT_LT(half, 0.85f) << "not fading";
    EXPECT_EQ(drawn(pass).rgba, after.rgba) << "still drawn a quarter of a second on";
    close();
  }
}

// Shown again while it fades, a screen eases back in from as much of it as
// shows: no frame jumps, and it ends whole.
TEST_F(ScreensDrawnTest, AScreenShownAgainWhileItFadesEasesBackFromWhereItWas) {
  build();
  scene().screen.size = {540, 960};
  previewScreen(game(), "quit");
  frames(1);
  // Every quad drawn in every frame, so that the picture at the end is the
  // first one to the bit, not the kept picture's rounding of it.
  gl::OverlayPass pass(gl::bakeUiAtlas(), {}, false);
  const gl::Image before = drawn(pass);
  const ui::Box box = ui::boxOf(*scene().findWidget("quitbox"), scene().screen);
  scene().input().tapButton("no");
  frames(1);
  previewScreen(game(), "menu");
  frames(1);
  const gl::Image after = whole();
  float last = share(drawn(pass), before, after, box), least = last;
  for (int f = 0; f < 30; ++f) {
    if (f == 6) scene().input().tapButton("quit");
    frames(1);
    const float now = share(drawn(pass), before, after, box);
    EXPECT_LT(std::abs(now - last), 0.3f) << "a jump at frame " << f;
    least = std::min(least, now);
    last = now;
  }
  EXPECT_GT(least, 0.2f) << "faded away before it was shown again";
  EXPECT_EQ(drawn(pass).rgba, before.rgba) << "not whole again";
}

// Held down by a touch, every button of every screen darkens and sinks: its
// top edge lower by the press, its middle darker.
TEST_F(ScreensDrawnTest, EveryButtonHeldDownDarkensAndSinks) {
  const auto brightness = [](const gl::Image& pic, ui::Box b) {
    double sum = 0.0;
    int all = 0;
    for (int y = static_cast<int>(b.min.y); y < static_cast<int>(b.max.y); ++y)
      for (int x = static_cast<int>(b.min.x); x < static_cast<int>(b.max.x); ++x, ++all) {
        const glm::u8vec4 p = pic.at(x, pic.size.y - 1 - y);
        sum += p.r + p.g + p.b;
      }
    return sum / std::max(all, 1);
  };
  // Down the middle from above the box: the first row unlike the one it started on.
  const auto topEdge = [](const gl::Image& pic, ui::Box b, float from) {
    const int x = static_cast<int>(b.centre().x);
    const glm::ivec4 start{pic.at(x, pic.size.y - 1 - static_cast<int>(from))};
    for (int y = static_cast<int>(from); y > static_cast<int>(b.min.y); --y) {
      const glm::ivec4 p{pic.at(x, pic.size.y - 1 - y)};
      if (std::abs(p.r - start.r) + std::abs(p.g - start.g) + std::abs(p.b - start.b) > 30) return y;
    }
    return -1;
  };
  for (const std::string& screen : previewScreens()) {
    build();
    scene().screen.size = {540, 960};
    previewScreen(game(), screen);
    frames(1);
    gl::OverlayPass pass;
    drawn(pass);
    for (const auto& w : scene().widgets()) {
      auto* b = dynamic_cast<Button*>(w.get());
      if (!b || !b->usable()) continue;
      SCOPED_TRACE(screen + ": " + b->name());
      const ui::Box box = ui::boxOf(*b, scene().screen);
      const float scale = ui::frameOf(scene().screen, b->canvas()).scale;
      const ui::Box middle{box.centre() - box.size() * glm::vec2{0.3f, 0.15f}, box.centre() + box.size() * glm::vec2{0.3f, 0.15f}};
      const float above = box.max.y + 8.0f * scale;
      const gl::Image up = drawn(pass);
      touch(TouchPhase::Began, box.centre());
      ASSERT_TRUE(b->pressed);
      const gl::Image down = drawn(pass);
      touch(TouchPhase::Cancelled, box.centre());
      EXPECT_LT(brightness(down, middle), brightness(up, middle) * 0.95) << "not darker held down";
      const int edgeUp = topEdge(up, box, above), edgeDown = topEdge(down, box, above);
      EXPECT_NEAR(edgeUp - edgeDown, 6.0f * scale, 1.5f) << "not sunk held down";
    }
    close();
  }
}

// Text is drawn a character at a time, however many bytes each takes: one
// glyph for each, the replacement glyph once for one the fonts lack (or a
// byte that is no UTF-8), and nothing for a bidirectional control.
TEST_F(OverlayPassTest, EachCharacterIsOneGlyphAndABidiControlNone) {
  gl::OverlayPass pass;
  gl::OffscreenTarget target({540, 960});
  scene().screen.size = {540, 960};
  frames(1);
  auto* score = dynamic_cast<Label*>(scene().findWidget("scoreText"));
  const auto quadsFor = [&](const std::string& text) {
    score->text = text;
    drawCounted(pass, target);
    return pass.quads();
  };
  const std::size_t two = quadsFor("ab");
  EXPECT_EQ(quadsFor("\u4e2d\u6587"), two);
  EXPECT_EQ(quadsFor("\u00e9\xff"), two);
  EXPECT_EQ(quadsFor("a\u202eb\u200f"), two);
  EXPECT_EQ(quadsFor("abc"), two + 1);
}

// The UI drawn from the atlas the build ships is the one drawn from an
// atlas baked afresh, pixel for pixel.
TEST_F(OverlayPassTest, TheUiDrawnFromTheShippedAtlasIsTheUiDrawnFromAFreshOne) {
  const test::TempDir cache;
  Log log;
  gl::OffscreenTarget target({540, 960});
  scene().screen.size = {540, 960};
  frames(1);
  const auto drawnBy = [&](gl::OverlayPass pass) {
    target.bind();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    pass.draw(scene(), target.size());
    return target.read().rgba;
  };
  const auto fresh = drawnBy(gl::OverlayPass());
  EXPECT_EQ(drawnBy(gl::OverlayPass(gl::loadUiAtlas(log), cache.path())), fresh);
  EXPECT_TRUE(log.take().empty());
}

}  // namespace
}  // namespace hh
