#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gl/offscreen.hpp"
#include "platform/gl/renderer.hpp"
#include "scene/model_shapes.hpp"
#include "scene/models.hpp"
#include "scene/world_look.hpp"
#include "support/counted_allocations.hpp"
#include "support/gl_window_suite.hpp"
#include "support/memory_store.hpp"

namespace hh {
namespace {

const glm::ivec2 kSize{160, 120};
const glm::vec3 kAt{0.0f, -1.0f, 12.0f};

std::shared_ptr<const Model> bursting(Burst burst) {
  Model model;
  model.burst = burst;
  return std::make_shared<const Model>(std::move(model));
}

// A glowing wall of one colour, seen whatever the light.
std::shared_ptr<const Model> wall(glm::vec3 color) {
  Model model;
  Mesh mesh;
  shapes::box(mesh, {0, 0, 0}, {40, 40, 1}, color);
  shapes::addPart(model, std::move(mesh)).glow = 1.0f;
  return std::make_shared<const Model>(std::move(model));
}

int brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }

// Bursts drawn through the real renderer offscreen, on a scene whose clock
// runs by its frames.
class BurstTest : public test::GlWindowSuite {
 protected:

  void SetUp() override {
    GlWindowSuite::SetUp();
    if (IsSkipped()) return;
    renderer_ = std::make_unique<gl::Renderer>();
    camera = scene.create("camera");
    scene.camera = camera;
    scene.look = gameWorldLook();
  }

  // An object carrying the burst, met hidden by a first drawing.
  GameObject hiddenBurst(Burst burst) {
    GameObject o = scene.create("burst");
    o.setModel(bursting(burst));
    o.setPosition(kAt);
    o.setActive(false);
    draw();
    return o;
  }
  gl::Image draw() {
    gl::OffscreenTarget target(kSize);
    renderer_->draw(scene, 1.0f, target.size());
    return target.read();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame();
  }

  std::unique_ptr<gl::Renderer> renderer_;
  test::MemoryStore memory;
  Scene scene{memory.store(), nullptr};
  GameObject camera;
};

// The flash lightens the whole picture for its first frames, then is gone;
// the shake moves the view, never the camera, and ends.
TEST_F(BurstTest, TheFlashAndTheShakeLastTheirFramesFromTheMomentTheObjectShows) {
  const Burst burst{.at = {}, .flashSeconds = 0.1f, .shakeSeconds = 0.4f, .shakeSize = 0.3f};
  GameObject o = hiddenBurst(burst);
  const gl::Image plain = draw();
  const glm::u8vec4 sky = plain.at(4, 4);
  o.setActive(true);
  struct Case {
    int frames;  // after the object showed
    bool flashing, shaking;
  };
  const Case cases[] = {{0, true, true}, {2, true, true}, {7, false, true}, {30, false, false}};
  int ran = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    frames(c.frames - ran);
    ran = c.frames;
    const gl::Image image = draw();
    if (c.flashing) {
      EXPECT_GT(brightness(image.at(4, 4)), brightness(sky) + 20);
    } else {
      EXPECT_EQ(image.at(4, 4), sky);
    }
    const glm::vec3 drawnFrom = renderer_->lastView().position;
    EXPECT_EQ(camera.position(), glm::vec3{0.0f});
    EXPECT_EQ(camera.rotation(), (glm::quat{1, 0, 0, 0}));
    if (c.shaking) {
      EXPECT_GT(glm::distance(drawnFrom, camera.position()), 0.001f);
    } else {
      EXPECT_EQ(drawnFrom, camera.position());
      EXPECT_EQ(image.rgba, plain.rgba) << "the burst is over: the picture is as before it";
    }
  }
}

// Smoke lies over what is behind it as a veil with no edge: from its thick
// middle out, the wall behind shows through more and more over several
// pixels, where a solid ball would go from one colour to the other at once.
// It thins out with time and is gone once its puffs have lived.
TEST_F(BurstTest, SmokeIsASoftVeilThatThinsAway) {
  GameObject back = scene.create("wall");
  back.setModel(wall({1, 0, 0}));
  back.setPosition({0, 0, 40});
  GameObject o = hiddenBurst(Burst{.at = {}, .puffs = 14});
  o.setPosition({0, 0, 20});
  const gl::Image plain = draw();
  o.setActive(true);
  draw();
  frames(20);
  const gl::Image early = draw();
  frames(40);
  const gl::Image later = draw();
  frames(120);
  const gl::Image gone = draw();
  // How much of the wall's red shows through the grey: 255 all, 0 none.
  const auto through = [](glm::u8vec4 p) { return p.r - p.g; };
  const int row = kSize.y / 2;
  EXPECT_EQ(plain.at(kSize.x / 2, row), (glm::u8vec4{255, 0, 0, 255}));
  const int middle = through(early.at(kSize.x / 2, row));
  EXPECT_LT(middle, 150);
  int blends = 0;
  for (int x = 0; x < kSize.x; ++x) {
    const int t = through(early.at(x, row));
    if (t > middle + 20 && t < 235) ++blends;
  }
  EXPECT_GE(blends, 8);
  EXPECT_GT(through(later.at(kSize.x / 2, row)), middle + 30) << "it thins out";
  EXPECT_EQ(gone.rgba, plain.rgba);
}

// Whatever the clock says, the same picture: a game that holds its frames
// holds the burst where it was.
TEST_F(BurstTest, AHeldClockHoldsTheBurstsPicture) {
  GameObject o = hiddenBurst(*models::frontFire()->burst);
  o.setActive(true);
  draw();
  frames(6);
  const gl::Image first = draw();
  const glm::vec3 from = renderer_->lastView().position;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(draw().rgba, first.rgba);
  EXPECT_EQ(renderer_->lastView().position, from);
  frames(1);
  EXPECT_NE(draw().rgba, first.rgba) << "and it goes on with the clock";
}

// An object already shown when the renderer first meets it is taken to have
// been shown for long: no flash, no shake, only its rising smoke.
TEST_F(BurstTest, AnObjectShownAtTheFirstMeetingPlaysNoBurst) {
  GameObject o = scene.create("burst");
  o.setModel(models::frontFire());
  o.setPosition(kAt);
  frames(2);
  const gl::Image image = draw();
  EXPECT_EQ(renderer_->lastView().position, camera.position());
  const gl::Image none = [&] {
    o.setActive(false);
    return draw();
  }();
  EXPECT_EQ(image.at(4, 4), none.at(4, 4));
}

// A drawing allocates nothing once the renderer has met what it draws, the
// crash's burst playing or only its smoke going on.
TEST_F(BurstTest, ADrawingAllocatesNothingWhileACrashPlays) {
  GameObject o = hiddenBurst(*models::frontFire()->burst);
  o.setActive(true);
  gl::OffscreenTarget target(kSize);
  const auto counted = [&] {
    scene.frame();
    target.bind();
    const test::CountedAllocations count;
    renderer_->draw(scene, 1.0f, target.size());
    return count.made();
  };
  std::vector<int> playing;
  for (int i = 0; i < 40; ++i) playing.push_back(counted());
  frames(300);
  counted();
  EXPECT_EQ(counted(), 0) << "with only the smoke going on";
  // The first drawing meets the shown object as a new one.
  for (std::size_t i = 1; i < playing.size(); ++i) EXPECT_EQ(playing[i], 0) << i;
}

}  // namespace
}  // namespace hh
