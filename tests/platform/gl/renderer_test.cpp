#include "platform/gl/renderer.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "platform/gl/offscreen.hpp"
#include "scene/model_shapes.hpp"
#include "scene/world_look.hpp"
#include "support/gl_window_suite.hpp"
#include "support/memory_store.hpp"
#include "support/fifo_in_place.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

const glm::ivec2 kSize{160, 120};

// A box of one colour that shows its colour as it is (glowing), so that
// pixels can be checked for it whatever the light.
std::shared_ptr<const Model> box(glm::vec3 color, std::vector<glm::vec3> tints = {}) {
  Model model;
  Mesh mesh;
  shapes::box(mesh, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, color);
  ModelPart& part = shapes::addPart(model, std::move(mesh));
  part.glow = 1.0f;
  part.tinted = !tints.empty();
  model.tints = std::move(tints);
  return std::make_shared<const Model>(std::move(model));
}

float colorDistance(glm::u8vec4 pixel, glm::vec3 color) { return glm::distance(glm::vec3{pixel} / 255.0f, color); }

// Draws small scenes offscreen through the real renderer, in a GL context
// of its own: a hidden window (SDL's offscreen driver where there is no
// display).
class RendererTest : public test::GlWindowSuite {
 protected:

  void SetUp() override {
    GlWindowSuite::SetUp();
    if (IsSkipped()) return;
    renderer_ = std::make_unique<gl::Renderer>();
    camera = scene.create("camera");
    scene.camera = camera;
    scene.look = gameWorldLook();
  }

  GameObject place(std::shared_ptr<const Model> model, glm::vec3 at) {
    GameObject o = scene.create();
    o.setModel(std::move(model));
    o.setPosition(at);
    return o;
  }
  gl::Image draw(float fraction = 1.0f) {
    gl::OffscreenTarget target(kSize);
    renderer_->draw(scene, fraction, target.size());
    return target.read();
  }
  glm::u8vec4 pixelOf(const gl::Image& image, glm::vec3 world) const {
    const glm::vec2 p = gl::pixelOf(renderer_->lastView(), world, kSize);
    return image.at(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  std::unique_ptr<gl::Renderer> renderer_;
  test::MemoryStore memory;
  Scene scene{memory.store(), nullptr};
  GameObject camera;
};

const glm::vec3 kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0};

TEST_F(RendererTest, ObjectsShowWhereTheCameraSeesThemWithPlusXOnTheRight) {
  place(box(kRed), {3, -1, 12});
  place(box(kBlue), {-3, -1, 12});
  const gl::Image image = draw();
  const glm::vec2 red = gl::pixelOf(renderer_->lastView(), {3, -1, 12}, kSize);
  const glm::vec2 blue = gl::pixelOf(renderer_->lastView(), {-3, -1, 12}, kSize);
  EXPECT_GT(red.x, kSize.x * 0.5f);  // as the lane at x = 4.5 is on the right of the road
  EXPECT_LT(blue.x, kSize.x * 0.5f);
  EXPECT_GT(red.y, kSize.y * 0.5f);  // below the middle: rows run from the top
  EXPECT_LT(colorDistance(pixelOf(image, {3, -1, 12}), kRed), 0.05f);
  EXPECT_LT(colorDistance(pixelOf(image, {-3, -1, 12}), kBlue), 0.05f);
  // Between and above them, the sky: blue over pale, never either box.
  const glm::u8vec4 sky = image.at(kSize.x / 2, 2);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(colorDistance(sky, kRed), 0.5f);
  EXPECT_EQ(sky.a, 255);
}

TEST_F(RendererTest, OnlyFacesTurnedToTheCameraAreDrawn) {
  // Two squares square-on to the camera: one faces it, one faces away.
  auto square = [](glm::vec3 color, float facing) {
    Model model;
    Mesh mesh;
    shapes::face(mesh, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 0, facing}, color);
    shapes::addPart(model, std::move(mesh)).glow = 1.0f;
    return std::make_shared<const Model>(std::move(model));
  };
  const gl::Image empty = draw();
  place(square(kRed, 1.0f), {-3, 0, 10});  // inside is behind it: it faces the camera
  place(square(kBlue, -1.0f), {3, 0, 10});
  const gl::Image image = draw();
  EXPECT_LT(colorDistance(pixelOf(image, {-3, 0, 10}), kRed), 0.05f);
  EXPECT_EQ(pixelOf(image, {3, 0, 10}), pixelOf(empty, {3, 0, 10}));
}

TEST_F(RendererTest, TheCameraTurnsWithItsObject) {
  place(box(kGreen), {12, 0, 0});
  camera.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0}));  // now looking along +x
  const gl::Image image = draw();
  EXPECT_LT(colorDistance(image.at(kSize.x / 2, kSize.y / 2), kGreen), 0.05f);
}

TEST_F(RendererTest, HazeThickensWithDistanceIntoTheSkysColour) {
  const gl::Image empty = draw();
  const glm::u8vec4 horizon = empty.at(kSize.x / 2, kSize.y / 2);
  float last = 0.0f;
  for (float z : {10.0f, 100.0f, 170.0f, 400.0f}) {
    GameObject o = place(box(kRed), {0, 0, z});
    const glm::u8vec4 p = draw().at(kSize.x / 2, kSize.y / 2);
    const float fromRed = colorDistance(p, kRed);
    EXPECT_GE(fromRed, last) << z;
    last = fromRed;
    if (z == 10.0f) {
      EXPECT_LT(fromRed, 0.05f);
    }
    if (z == 400.0f) {
      EXPECT_LT(colorDistance(p, glm::vec3{horizon} / 255.0f), 0.02f);
    }
    scene.destroy(o);
  }
}

TEST_F(RendererTest, AModelGivesWayToItsFarVersionBeyondItsDistance) {
  const auto redNearBlueFar = [] {
    Model near = *box(kRed);
    near.far = box(kBlue);
    near.farFrom = 20.0f;
    return std::make_shared<const Model>(std::move(near));
  }();
  GameObject o = place(redNearBlueFar, {0, 0, 15});
  EXPECT_LT(colorDistance(pixelOf(draw(), {0, 0, 15}), kRed), 0.05f);
  // Still short of the haze, where either would show its own colour.
  o.setPosition({0, 0, 25});
  EXPECT_LT(colorDistance(pixelOf(draw(), {0, 0, 25}), kBlue), 0.05f);
}

TEST_F(RendererTest, HiddenObjectsAndTheChildrenOfHiddenOnesAreNotDrawn) {
  const gl::Image empty = draw();
  GameObject parent = place(box(kRed), {-3, 0, 10});
  GameObject child = place(box(kBlue), {3, 0, 10});
  child.setParent(parent);
  parent.setActive(false);
  const gl::Image hidden = draw();
  for (glm::vec3 at : {glm::vec3{-3, 0, 10}, glm::vec3{3, 0, 10}}) EXPECT_EQ(pixelOf(hidden, at), pixelOf(empty, at));
  parent.setActive(true);
  const gl::Image shown = draw();
  EXPECT_LT(colorDistance(pixelOf(shown, {3, 0, 10}), kBlue), 0.05f);
}

TEST_F(RendererTest, ClonesOfATintedModelGetDifferentPaints) {
  GameObject tmpl = place(box({1, 1, 1}, {kRed, kGreen, kBlue}), {0, 0, 0});
  tmpl.setActive(false);
  std::vector<glm::vec3> spots;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 at{-14.0f + 4.0f * static_cast<float>(i), 0.0f, 30.0f};
    scene.clone(tmpl, at, glm::quat{1, 0, 0, 0}).setActive(true);
    spots.push_back(at);
  }
  const gl::Image image = draw();
  std::set<int> paints;
  for (glm::vec3 at : spots) {
    const glm::u8vec4 p = pixelOf(image, at);
    const int paint = p.r > p.g && p.r > p.b ? 0 : (p.g > p.b ? 1 : 2);
    paints.insert(paint);
  }
  EXPECT_GE(paints.size(), 2u);
}

TEST_F(RendererTest, TheSunLightsFacesTurnedToItMoreThanOthers) {
  Model model;
  Mesh mesh;
  shapes::box(mesh, {0, 0, 0}, {4, 4, 4}, {0.8f, 0.8f, 0.8f});
  shapes::addPart(model, std::move(mesh));
  place(std::make_shared<const Model>(std::move(model)), {0, 0, 10});
  // Seen from above and in front, a little to the side: top, front and one side.
  camera.setPosition({-6, 8, -4});
  camera.setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3{6, -8, 14}), glm::vec3{0, 1, 0}));
  const gl::Image image = draw();
  const glm::u8vec4 top = pixelOf(image, {0.5f, 2.0f, 10.5f});
  const glm::u8vec4 front = pixelOf(image, {0.0f, 0.0f, 8.0f});
  // The sun stands high: the top is the brightest face.
  EXPECT_GT(top.r + top.g + top.b, front.r + front.g + front.b);
}

TEST_F(RendererTest, AMovingObjectIsDrawnPartWayThroughItsFrame) {
  struct Slide : Component {
    GameObject o;
    void frame() override { o.setPosition(o.position() + glm::vec3{8, 0, 0} * 0.5f); }
  } slide;
  slide.o = place(box(kRed), {-2, 0, 14});
  scene.addComponent(slide);
  draw();
  scene.frame();  // now at x = 2
  const gl::Image halfway = draw(0.5f);
  EXPECT_LT(colorDistance(pixelOf(halfway, {0, 0, 14}), kRed), 0.05f);
  EXPECT_GT(colorDistance(pixelOf(halfway, {2.9f, 0, 14}), kRed), 0.3f);
}

}  // namespace
}  // namespace hh

namespace hh {
namespace {

// Every kind of edge smoothing gives the same picture away from edges: the
// objects in their colours where they are, the sky above.
TEST_F(RendererTest, EveryEdgeSmoothingDrawsTheSamePictureAwayFromEdges) {
  place(box(kRed), {3, -1, 12});
  place(box(kBlue), {-3, -1, 12});
  for (gl::AntiAliasing aa : {gl::AntiAliasing::Off, gl::AntiAliasing::Fxaa, gl::AntiAliasing::Msaa2,
                              gl::AntiAliasing::Msaa4}) {
    SCOPED_TRACE(gl::nameOf(aa));
    renderer_ = std::make_unique<gl::Renderer>(gl::RendererOptions{aa, {}, {}});
    EXPECT_EQ(renderer_->antiAliasing(), aa);
    const gl::Image image = draw();
    EXPECT_LT(colorDistance(pixelOf(image, {3, -1, 12}), kRed), 0.05f);
    EXPECT_LT(colorDistance(pixelOf(image, {-3, -1, 12}), kBlue), 0.05f);
    const glm::u8vec4 sky = image.at(kSize.x / 2, 2);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_EQ(sky.a, 255);
  }
}

// The smoothing pass does touch the edges: the stairs of a slanted box's
// sides take shades between the box and the sky, which one sample a pixel
// never gives, while a square-on box's inside stays as it is.
TEST_F(RendererTest, EdgeSmoothingSoftensTheStairsOfASlantedEdge) {
  place(box(kRed), {0, 0, 8}).setRotation(glm::angleAxis(glm::radians(25.0f), glm::vec3{0, 0, 1}));
  const auto drawnWith = [&](gl::AntiAliasing aa) {
    renderer_ = std::make_unique<gl::Renderer>(gl::RendererOptions{aa, {}, {}});
    return draw();
  };
  const gl::Image sharp = drawnWith(gl::AntiAliasing::Off);
  const gl::Image smoothed = drawnWith(gl::AntiAliasing::Fxaa);
  int softened = 0;
  for (int y = 0; y < kSize.y; ++y)
    for (int x = 0; x < kSize.x; ++x)
      if (colorDistance(smoothed.at(x, y), glm::vec3{sharp.at(x, y)} / 255.0f) > 0.1f) ++softened;
  // The box's sides run some 150 pixels around it on screen.
  EXPECT_GT(softened, 60);
  EXPECT_EQ(pixelOf(smoothed, {0, 0, 8}), pixelOf(sharp, {0, 0, 8}));
}

// The sky lies at no distance: a camera that slides without turning sees
// it as a camera freshly put there does.
TEST_F(RendererTest, ASlidingCameraSeesTheSkyAsAFreshOneThere) {
  camera.setPosition({0, 10, -14});
  draw();
  camera.setPosition({4.5f, 13, -14});
  const gl::Image slid = draw();
  renderer_ = std::make_unique<gl::Renderer>();
  const gl::Image fresh = draw();
  for (int x = 0; x < kSize.x; x += 8) {
    SCOPED_TRACE(x);
    EXPECT_LT(colorDistance(slid.at(x, 3), glm::vec3{fresh.at(x, 3)} / 255.0f), 0.01f);
  }
}

// Where the world leaves the picture empty below the horizon, the haze
// shows, or the sun's glow over it where a low sun reaches down there.
TEST_F(RendererTest, BelowTheHorizonAnEmptyPictureShowsTheHazeOrALowSunsGlow) {
  const glm::ivec2 below{kSize.x / 2, kSize.y / 2 + 6};  // rows run from the top
  const gl::Image high = draw();
  EXPECT_LT(colorDistance(high.at(below.x, below.y), scene.look.skyHorizon), 0.01f);
  EXPECT_LT(colorDistance(high.at(below.x, kSize.y - 1), scene.look.skyHorizon), 0.01f);
  const glm::u8vec4 above = high.at(kSize.x / 2, 2);
  EXPECT_GT(above.b - above.r, 40);

  scene.look.toSun = glm::normalize(glm::vec3{0.0f, 0.05f, 1.0f});  // just up, straight ahead
  renderer_ = std::make_unique<gl::Renderer>();  // the sky is painted for one look
  const glm::u8vec4 glow = draw().at(below.x, below.y);
  EXPECT_GT(glow.r, high.at(below.x, below.y).r + 10);
}

// The smoothed picture reaches a window, whose pixels may lie in another
// order of bytes and rows than a picture of our own, as it reaches one of
// those, dimmed by a menu or not.
TEST_F(RendererTest, TheWindowGetsThePictureAnOffscreenTargetGets) {
  place(box(kRed), {3, -1, 12}).setRotation(glm::angleAxis(glm::radians(25.0f), glm::vec3{0, 0, 1}));
  place(box(kBlue), {-3, -1, 12});
  const glm::ivec2 size = window().drawableSize();
  scene.screen.size = glm::vec2{size};
  renderer_ = std::make_unique<gl::Renderer>(gl::RendererOptions{gl::AntiAliasing::Fxaa, {}, {}});
  for (bool dimmed : {false, true}) {
    SCOPED_TRACE(dimmed ? "dimmed" : "as drawn");
    if (dimmed) scene.addWidget<Canvas>("menu", scene.create("menu")).style.fill = {0.1f, 0.2f, 0.5f, 0.4f};
    gl::OffscreenTarget own(size);
    renderer_->draw(scene, 1.0f, size);
    const gl::Image expected = own.read();
    gl::bindWindowFramebuffer();
    renderer_->draw(scene, 1.0f, size);
    std::vector<std::uint8_t> window(static_cast<std::size_t>(size.x) * size.y * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    int differ = 0;
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) {
        // The GL's rows start at the bottom.
        const std::uint8_t* w = &window[(static_cast<std::size_t>(size.y - 1 - y) * size.x + x) * 4];
        const glm::u8vec4 e = expected.at(x, y);
        if (w[0] != e.r || w[1] != e.g || w[2] != e.b) ++differ;
      }
    EXPECT_EQ(differ, 0);
  }
}

// A world drawn smaller is stretched over the whole picture: everything
// where it is at full size, in its colours. Only the smoothing pass
// stretches: the other ways draw at full size whatever is asked.
TEST_F(RendererTest, AWorldDrawnSmallerIsStretchedOverTheWholePicture) {
  place(box(kRed), {3, -1, 12});
  place(box(kBlue), {-3, -1, 12});
  struct Case {
    gl::AntiAliasing aa;
    float scale;
    float worldKept;  // the least share of the world's pixels as at full size
  };
  const Case cases[] = {
      {gl::AntiAliasing::Fxaa, 0.7f, 0.9f},
      {gl::AntiAliasing::Fxaa, 0.85f, 0.9f},
      {gl::AntiAliasing::Off, 0.7f, 1.0f},
      {gl::AntiAliasing::Msaa4, 0.7f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << gl::nameOf(c.aa) << " at " << c.scale);
    renderer_ = std::make_unique<gl::Renderer>(gl::RendererOptions{c.aa, {}, {}});
    const gl::Image full = draw();
    renderer_->setWorldScale(c.scale);
    const gl::Image small = draw();
    EXPECT_LT(colorDistance(pixelOf(small, {3, -1, 12}), kRed), 0.05f);
    EXPECT_LT(colorDistance(pixelOf(small, {-3, -1, 12}), kBlue), 0.05f);
    int alike = 0;
    for (int y = 0; y < kSize.y; ++y)
      for (int x = 0; x < kSize.x; ++x)
        if (colorDistance(small.at(x, y), glm::vec3{full.at(x, y)} / 255.0f) < 0.1f) ++alike;
    EXPECT_GE(alike, static_cast<int>(c.worldKept * static_cast<float>(kSize.x * kSize.y)));
    // The world's picture keeps brightness in its alpha for the smoothing;
    // none of it may reach the target, which a compositor would show through.
    int seeThrough = 0;
    for (int y = 0; y < kSize.y; ++y)
      for (int x = 0; x < kSize.x; ++x)
        if (small.at(x, y).a != 255) ++seeThrough;
    EXPECT_EQ(seeThrough, 0);
    if (c.worldKept == 1.0f) {
      EXPECT_EQ(small.rgba, full.rgba);
    }
  }
}

// A menu dims the world under it with a flat fill, or two; whichever way
// edges are smoothed (the smoothing pass lays the dimming on itself), and
// with the world drawn at full size or smaller, the dimmed picture is the same.
TEST_F(RendererTest, AMenusDimmingIsTheSameWhicheverWayEdgesAreSmoothed) {
  place(box(kRed), {3, -1, 12});
  scene.screen.size = glm::vec2{kSize};
  const glm::vec4 fills[] = {{0.1f, 0.2f, 0.5f, 0.4f}, {1.0f, 1.0f, 1.0f, 0.2f}};
  const auto dimmed = [&](gl::AntiAliasing aa, float scale) {
    renderer_ = std::make_unique<gl::Renderer>(gl::RendererOptions{aa, {}, {}});
    renderer_->setWorldScale(scale);
    return draw();
  };
  const gl::Image bright = dimmed(gl::AntiAliasing::Off, 1.0f);
  for (const glm::vec4& fill : fills) scene.addWidget<Canvas>("menu", scene.create("menu")).style.fill = fill;
  const gl::Image drawnOver = dimmed(gl::AntiAliasing::Off, 1.0f);
  for (float scale : {1.0f, 0.7f}) {
    const gl::Image laidOn = dimmed(gl::AntiAliasing::Fxaa, scale);
    for (glm::ivec2 at :
         {glm::ivec2{kSize.x / 2, 2}, glm::ivec2{gl::pixelOf(renderer_->lastView(), {3, -1, 12}, kSize)}}) {
      SCOPED_TRACE(testing::Message() << "world at " << scale << ", at " << at.x << ", " << at.y);
      EXPECT_GT(colorDistance(drawnOver.at(at.x, at.y), glm::vec3{bright.at(at.x, at.y)} / 255.0f), 0.1f);
      EXPECT_LT(colorDistance(laidOn.at(at.x, at.y), glm::vec3{drawnOver.at(at.x, at.y)} / 255.0f), 0.02f);
    }
  }
}

// Shader programs kept in the cache folder are used at the next start, and
// a damaged one is compiled afresh and written over.
TEST_F(RendererTest, KeptShaderProgramsDrawAsCompiledOnesAndDamagedOnesAreRemade) {
  const test::TempDir cache;
  place(box(kRed, {kRed, kGreen}), {0, -1, 12});
  const auto drawWith = [&] {
    renderer_ = std::make_unique<gl::Renderer>(gl::RendererOptions{gl::AntiAliasing::Fxaa, cache.path(), {}});
    return draw();
  };
  const gl::Image compiled = drawWith();
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(cache.path())) kept.push_back(entry.path());
  if (kept.empty()) GTEST_SKIP() << "this driver keeps no program binaries";

  const gl::Image loaded = drawWith();
  EXPECT_EQ(loaded.rgba, compiled.rgba);

  for (const auto& file : kept) std::ofstream(file, std::ios::trunc) << "not a program";
  const gl::Image remade = drawWith();
  EXPECT_EQ(remade.rgba, compiled.rgba);
  for (const auto& file : kept) EXPECT_GT(std::filesystem::file_size(file), 100u) << file;
}

// A kept program is loaded only as the program it was made for: files
// swapped between programs are compiled afresh and written over, and a
// folder or a FIFO in a file's place is compiled round, never waited on nor
// a stop.
TEST_F(RendererTest, OnlyAProgramsOwnRegularFileIsLoadedAsIt) {
  const test::TempDir cache;
  place(box(kRed, {kRed, kGreen}), {0, -1, 12});
  const auto drawWith = [&] {
    renderer_ = std::make_unique<gl::Renderer>(gl::RendererOptions{gl::AntiAliasing::Fxaa, cache.path(), {}});
    return draw();
  };
  const gl::Image compiled = drawWith();
  std::vector<std::filesystem::path> kept;
  std::vector<std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(cache.path())) {
    kept.push_back(entry.path());
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (kept.size() < 2) GTEST_SKIP() << "this driver keeps no program binaries";

  // Each file holds the next one's program.
  for (std::size_t i = 0; i < kept.size(); ++i)
    std::ofstream(kept[i], std::ios::binary | std::ios::trunc) << bytes[(i + 1) % kept.size()];
  EXPECT_EQ(drawWith().rgba, compiled.rgba);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    std::ifstream in(kept[i], std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              bytes[(i + 1) % kept.size()])
        << kept[i] << " was loaded as another program's";
  }

  for (const auto& file : kept) {
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
  }
  EXPECT_EQ(drawWith().rgba, compiled.rgba);
  std::vector<std::unique_ptr<test::FifoInPlace>> fifos;
  for (const auto& file : kept) {
    std::filesystem::remove(file);
    fifos.push_back(std::make_unique<test::FifoInPlace>(file));
  }
  EXPECT_EQ(drawWith().rgba, compiled.rgba);
  for (const auto& fifo : fifos) EXPECT_FALSE(fifo->aReaderWaited());
}

}  // namespace
}  // namespace hh
