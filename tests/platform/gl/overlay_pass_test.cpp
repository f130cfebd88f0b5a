#include "platform/gl/overlay_pass.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "scene/screen_preview.hpp"
#include "screens/game_menu.hpp"
#include "screens/pause_menu.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/ui_atlas_file.hpp"
#include "platform/sdl/window.hpp"
#include "support/game_fixture.hpp"
#include "support/temp_dir.hpp"

// Mesa's software driver keeps a few blocks of its own for as long as it is
// loaded, and is unloaded with the last window; the leak check, no longer
// able to see the driver's pointers to them, then reports them under no name.
// Marking the loaded drivers never to be unloaded keeps the check on every
// block of ours.
namespace {
void keepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// Counts this thread's allocations while asked to, to show that a steady
// frame of the UI allocates nothing.
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every form that pairs with the plain delete, so that none of them mixes
// with another allocator's (the sanitizer's) frees. They all stay out
// of line: inlined, the compiler would take free() to meet memory of new.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    keepGlDriversLoaded();
    build();
    previewScreen(game(), "hud");
  }
  std::size_t drawCounted(gl::OverlayPass& pass, gl::OffscreenTarget& target) {
    target.bind();
    allocations = 0;
    counting = true;
    pass.draw(scene(), target.size());
    counting = false;
    return static_cast<std::size_t>(allocations);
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
