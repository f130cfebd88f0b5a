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

#include "platform/gl/offscreen.hpp"
#include "support/gl_window_suite.hpp"

namespace hh {
namespace {

// A size that no usual square divides: the last column and row of squares
// are cut short.
const glm::ivec2 kSize{150, 110};
const glm::vec3 kDark{0.1f, 0.15f, 0.2f}, kBright{0.9f, 0.8f, 0.6f};

class EdgeSmoothingTest : public test::GlWindowSuite {
 protected:
  void SetUp() override {
    GlWindowSuite::SetUp();
    if (IsSkipped()) return;
    frame_.emplace(gl::AntiAliasing::Fxaa, std::filesystem::path{});
  }
  // A dark picture with one bright box, its corner at `at` (rows from the
  // bottom), smoothed.
  gl::Image smoothedBox(glm::ivec2 at, glm::ivec2 box) {
    gl::OffscreenTarget target(kSize);
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    frame_->begin(kSize);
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

// The smoothing is worked out only where the picture may hold an edge, square
// by square; a box whose edge lies anywhere, on the border between two squares,
// just past one, or in the short squares at the picture's far side, is
// smoothed as the same box in the middle of the picture is, and the picture
// away from it stays as drawn.
TEST_F(EdgeSmoothingTest, AnEdgeIsSmoothedWhereverItLies) {
  const glm::ivec2 box{5, 4};
  const glm::ivec2 middle{70, 50};
  const gl::Image reference = smoothedBox(middle, box);
  // Image rows run from the top.
  const auto atBox = [](const gl::Image& image, glm::ivec2 corner, int dx, int dy) {
    return image.at(corner.x + dx, kSize.y - 1 - (corner.y + dy));
  };
  int softened = 0;
  for (int dy = -1; dy <= box.y; ++dy)
    for (int dx = -1; dx <= box.x; ++dx) {
      const bool inside = dx >= 0 && dx < box.x && dy >= 0 && dy < box.y;
      const glm::u8vec4 drawn = shown(inside ? kBright : kDark);
      if (largestDifference(atBox(reference, middle, dx, dy), drawn) > 20) ++softened;
    }
  ASSERT_GT(softened, 0) << "the box's corners are smoothed at all";

  const glm::ivec2 corners[] = {
      {11, 40},  {12, 40},  {16, 40},  {17, 40},  // the box's right side just before a border, on it, past it
      {40, 12},  {40, 13},  {40, 16},  {40, 17},  // its top, the same way
      {14, 14},  {29, 30},  {31, 31},  {32, 32},  // across a corner of squares
      {140, 60}, {144, 60}, {60, 100}, {60, 104}, {144, 104},  // the short squares at the far side
      {1, 1},
  };
  for (const glm::ivec2 corner : corners) {
    SCOPED_TRACE(testing::Message() << "box at " << corner.x << ", " << corner.y);
    const gl::Image image = smoothedBox(corner, box);
    int differ = 0;
    int most = 0;
    for (int dy = -5; dy < box.y + 5; ++dy)
      for (int dx = -5; dx < box.x + 5; ++dx) {
        const glm::ivec2 p = corner + glm::ivec2{dx, dy};
        if (p.x < 0 || p.y < 0 || p.x >= kSize.x || p.y >= kSize.y) continue;
        const int d = largestDifference(atBox(image, corner, dx, dy), atBox(reference, middle, dx, dy));
        most = std::max(most, d);
        if (d > 2) ++differ;
      }
    EXPECT_EQ(differ, 0) << "largest difference " << most;
    const glm::u8vec4 dark = shown(kDark);
    int touched = 0;
    for (int y = 0; y < kSize.y; ++y)
      for (int x = 0; x < kSize.x; ++x) {
        const glm::ivec2 d = glm::ivec2{x, kSize.y - 1 - y} - corner;
        const bool near = d.x >= -5 && d.x < box.x + 5 && d.y >= -5 && d.y < box.y + 5;
        if (!near && largestDifference(image.at(x, y), dark) > 1) ++touched;
      }
    EXPECT_EQ(touched, 0) << "pixels away from the box";
  }
}

}  // namespace
}  // namespace hh
