#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/offscreen.hpp"
#include "platform/gl/renderer.hpp"
#include "scene/world_look.hpp"
#include "support/gl_window_suite.hpp"
#include "support/memory_store.hpp"

namespace hh {
namespace {

using RendererPassesTest = test::GlWindowSuite;
using Passes = std::vector<unsigned>;

// The renderer tells each pass of a drawing as it starts, in the order
// drawn, and only the passes drawn.
TEST_F(RendererPassesTest, EachPassDrawnIsToldAsItStarts) {
  using namespace gl::pass;
  test::MemoryStore memory;
  Scene scene{memory.store(), nullptr};
  scene.camera = scene.create("camera");
  scene.look = gameWorldLook();
  gl::Renderer renderer;
  Passes told;
  renderer.tellPasses([&](unsigned pass) { told.push_back(pass); });
  struct Case {
    unsigned passes;
    Passes told;
  };
  const std::vector<Case> cases{
      {kAll, {kWorld, kShadows, kSky, kFinish, kOverlay}},
      {kWorld | kOverlay, {kWorld, kOverlay}},
      {kFinish, {kFinish}},
  };
  const gl::OffscreenTarget target({32, 24});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passes);
    told.clear();
    renderer.draw(scene, 1.0f, target.size(), c.passes);
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
}  // namespace hh
