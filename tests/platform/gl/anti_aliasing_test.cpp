#include "platform/gl/anti_aliasing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "platform/gl/offscreen.hpp"
#include "support/gl_window_suite.hpp"

namespace hh {
namespace {

// A size that no usual square divides: the last column and row of squares
// are cut short.
const glm::ivec2 kSize{140, 120};
const glm::vec3 kDark{0.1f, 0.15f, 0.2f}, kBright{0.9f, 0.8f, 0.6f};

class EdgeSmoothingTest : public test::GlWindowSuite {
 protected:
  void SetUp() override {
    GlWindowSuite::SetUp();
    if (IsSkipped()) return;
    frame_.emplace(gl::AntiAliasing::Fxaa, std::filesystem::path{});
  }
  // A dark picture with one bright box, its corner at `at` (in the world's
  // pixels, rows from the bottom), smoothed, the world drawn at `scale`.
  gl::Image smoothedBox(glm::ivec2 at, glm::ivec2 box, float scale) {
    gl::OffscreenTarget target(kSize);
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    frame_->begin(kSize, scale);
    glDisable(GL_SCISSOR_TEST);
    fill(kDark);
    glEnable(GL_SCISSOR_TEST);
    glScissor(at.x, at.y, box.x, box.y);
    fill(kBright);
    glDisable(GL_SCISSOR_TEST);
    frame_->finish(static_cast<GLuint>(drawn));
    return target.read();
  }
  void fill(glm::vec3 c) {
    glClearColor(c.r, c.g, c.b, frame_->clearAlpha(c));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  std::optional<gl::FrameTarget> frame_;
};

glm::u8vec4 shown(glm::vec3 c) { return glm::u8vec4{glm::vec4{glm::round(c * 255.0f), 255.0f}}; }

int largestDifference(glm::u8vec4 a, glm::u8vec4 b) {
  int most = 0;
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int{a[c]} - int{b[c]}));
  return most;
}

// A box whose edge lies anywhere, on the border between two of the squares
// a smaller world is smoothed over, just past one, or in the short squares at
// the picture's far side, is smoothed as the same box in the middle of the
// picture is, and the picture away from it stays as drawn; at full size, where
// the whole picture is smoothed, and with the world drawn at 0.7 of the size
// and stretched, where a box moved by 7 of the world's pixels shows 10 further on.
TEST_F(EdgeSmoothingTest, AnEdgeIsSmoothedWhereverItLies) {
  const glm::ivec2 box{5, 4};
  struct Case {
    float scale;
    int world, shown;  // a move of `world` pixels in the world shows as `shown`
    glm::ivec2 middle;
    std::vector<glm::ivec2> corners;
  };
  const Case cases[] = {
      {1.0f, 1, 1, {70, 50}, {
          {11, 40}, {12, 40}, {16, 40}, {17, 40},  // the box's right side just before a border, on it, past it
          {40, 12}, {40, 13}, {40, 16}, {40, 17},  // its top, the same way
          {14, 14}, {29, 30}, {31, 31}, {32, 32},  // across a corner of squares
          {130, 60}, {134, 60}, {60, 110}, {60, 114}, {134, 114},  // the short squares at the far side
          {1, 1},
      }},
      // The world is 98 x 84 pixels: its last squares are 2 and 4 pixels short.
      {0.7f, 7, 10, {49, 35}, {
          {14, 14}, {28, 28}, {91, 63}, {91, 77}, {7, 56}, {63, 7}, {84, 7}, {7, 77},
      }},
  };
  // Image rows run from the top.
  const auto at = [](const gl::Image& image, glm::ivec2 p) { return image.at(p.x, kSize.y - 1 - p.y); };
  for (const Case& c : cases) {
    const auto shownAt = [&](glm::ivec2 corner) { return corner * c.shown / c.world; };
    const gl::Image reference = smoothedBox(c.middle, box, c.scale);
    if (c.scale == 1.0f) {
      int softened = 0;
      for (int dy = -1; dy <= box.y; ++dy)
        for (int dx = -1; dx <= box.x; ++dx) {
          const bool inside = dx >= 0 && dx < box.x && dy >= 0 && dy < box.y;
          if (largestDifference(at(reference, c.middle + glm::ivec2{dx, dy}), shown(inside ? kBright : kDark)) > 20)
            ++softened;
        }
      ASSERT_GT(softened, 0) << "the box's corners are smoothed at all";
    }
    const glm::ivec2 near0 = shownAt(glm::ivec2{-5}), near1 = shownAt(box + 5);
    for (const glm::ivec2 corner : c.corners) {
      SCOPED_TRACE(testing::Message() << "world at " << c.scale << ", box at " << corner.x << ", " << corner.y);
      const gl::Image image = smoothedBox(corner, box, c.scale);
      int differ = 0;
      int most = 0;
      int touched = 0;
      for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
          const glm::ivec2 d = glm::ivec2{x, y} - shownAt(corner);
          const bool near = d.x >= near0.x && d.x < near1.x && d.y >= near0.y && d.y < near1.y;
          const glm::u8vec4 p = at(image, {x, y});
          if (!near) {
            if (largestDifference(p, shown(kDark)) > 1) ++touched;
            continue;
          }
          const int by = largestDifference(p, at(reference, shownAt(c.middle) + d));
          most = std::max(most, by);
          if (by > 2) ++differ;
        }
      EXPECT_EQ(differ, 0) << "largest difference " << most;
      EXPECT_EQ(touched, 0) << "pixels away from the box";
    }
  }
}

}  // namespace
}  // namespace hh
