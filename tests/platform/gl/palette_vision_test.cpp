#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collectibles/pickup_shapes.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/headless/null_physics.hpp"
#include "run/camera_poses.hpp"
#include "run/road.hpp"
#include "scene/game_scene.hpp"
#include "support/colour_vision.hpp"
#include "support/gl_window_suite.hpp"
#include "support/memory_store.hpp"

namespace hh {
namespace {

using test::Vision;

// The measuring tools first: CIEDE2000 against the published worked pairs
// (Sharma, Wu and Dalal), and the dichromat models, which must leave greys
// grey since no missing cone changes how light or dark a grey looks.
TEST(ColourVisionTools, DeltaE2000GivesThePublishedDifferences) {
  struct Pair {
    glm::vec3 a, b;
    double deltaE;
  };
  const Pair pairs[] = {
      {{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425},
      {{50.0f, 3.1571f, -77.2803f}, {50.0f, 0.0f, -82.7485f}, 2.8615},
      {{50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669},
      {{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492},
      {{50.0f, 2.5f, 0.0f}, {61.0f, -5.0f, 29.0f}, 22.8977},
      {{50.0f, 2.5f, 0.0f}, {56.0f, -27.0f, -3.0f}, 31.9030},
      {{50.0f, 2.5f, 0.0f}, {58.0f, 24.0f, 15.0f}, 19.4535},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
      {{2.0776f, 0.0795f, -1.1350f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082},
  };
  for (const Pair& p : pairs) {
    EXPECT_NEAR(test::deltaE2000(p.a, p.b), p.deltaE, 2e-4) << p.a.x << " " << p.a.y << " " << p.a.z;
    EXPECT_NEAR(test::deltaE2000(p.b, p.a), p.deltaE, 2e-4) << "either way round";
  }
}

TEST(ColourVisionTools, EveryVisionSeesGreysAsTheyAreAndTellsBlackFromWhite) {
  for (Vision v : test::kVisions)
    for (float grey : {0.0f, 0.18f, 0.5f, 0.9f, 1.0f}) {
      const glm::vec3 seen = test::asSeenWith(v, glm::vec3{grey});
      EXPECT_LT(test::deltaE2000(test::labOf(seen), test::labOf(glm::vec3{grey})), 1.0) << nameOf(v) << " " << grey;
    }
  const glm::vec3 white = test::labOf(glm::vec3{1.0f});
  EXPECT_NEAR(white.x, 100.0f, 0.01f);
  EXPECT_NEAR(white.y, 0.0f, 0.01f);
  EXPECT_NEAR(white.z, 0.0f, 0.01f);
  // The textbook confusions: a red and a green of one lightness merge for
  // a red-green dichromat, and stay far apart for everyone else.
  const glm::vec3 red{0.8f, 0.35f, 0.1f}, green{0.45f, 0.55f, 0.1f};
  auto apart = [&](Vision v) {
    return test::deltaE2000(test::labOf(test::asSeenWith(v, red)), test::labOf(test::asSeenWith(v, green)));
  };
  EXPECT_GT(apart(Vision::Normal), 20.0);
  EXPECT_LT(apart(Vision::Deuteranopia), 10.0);
}

// What a player must tell apart at a glance, seen with each kind of colour
// blindness: the traffic from every pickup, and all of them from the road.
// CIEDE2000 of 10 is a difference seen at a glance, where about 2 is the
// least an eye notices between patches side by side.
constexpr double kApart = 10.0;

const glm::ivec2 kPicture{540, 960};

// Where a subject stands in front of the run's camera: on the centre lane,
// near enough to show its colours whole.
constexpr float kSubjectZ = 20.0f;

struct Subject {
  std::string name;
  bool traffic;
  std::shared_ptr<const Model> model;
  float y = 0.0f;
};

// A model without its shadow on the road, which is not its colour.
std::shared_ptr<const Model> withoutShadow(const Model& model, std::vector<glm::vec3> tints) {
  Model copy = model;
  copy.shadow = glm::vec2{0.0f};
  copy.tints = std::move(tints);
  if (copy.far) copy.far = withoutShadow(*copy.far, copy.tints);
  return std::make_shared<const Model>(std::move(copy));
}

// What one subject looks like on the road: its pixels and the road's
// pixels behind it, as drawn.
struct Drawn {
  std::vector<glm::vec3> object, road;
  std::vector<glm::vec3> inside;  // the object's pixels away from its outline
};

// A colour that stands for many pixels: the middle of each CIELAB axis.
glm::vec3 medianLab(const std::vector<glm::vec3>& srgb, Vision v) {
  if (srgb.empty()) return glm::vec3{0.0f};
  std::vector<float> axis[3];
  for (glm::vec3 c : srgb) {
    const glm::vec3 lab = test::labOf(test::asSeenWith(v, c));
    for (int i = 0; i < 3; ++i) axis[i].push_back(lab[i]);
  }
  glm::vec3 m{0.0f};
  for (int i = 0; i < 3; ++i) {
    auto mid = axis[i].begin() + static_cast<std::ptrdiff_t>(axis[i].size() / 2);
    std::nth_element(axis[i].begin(), mid, axis[i].end());
    m[i] = *mid;
  }
  return m;
}

glm::vec3 colourAt(const gl::Image& image, std::size_t pixel) {
  return glm::vec3{image.rgba[pixel * 4], image.rgba[pixel * 4 + 1], image.rgba[pixel * 4 + 2]} / 255.0f;
}

void writeSeen(const gl::Image& image, Vision v, const std::filesystem::path& file) {
  gl::Image seen = image;
  for (std::size_t p = 0; p * 4 < seen.rgba.size(); ++p) {
    const glm::vec3 c = test::asSeenWith(v, colourAt(image, p));
    for (int i = 0; i < 3; ++i)
      seen.rgba[p * 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
  }
  gl::writePng(file, seen);
}

// The game's real scene in one palette, drawn by the real renderer from the
// run's camera, with no screen over it.
class PaletteOnTheRoad {
 public:
  explicit PaletteOnTheRoad(Palette palette)
      : game_(memory_.store(), makeNullPhysics(), SceneConfig{1}, SceneServices{settingsWith(palette)}) {
    game_.scene().start();
    placeCameraForRun(game_.objects().camera);
    for (const auto& w : game_.scene().widgets()) w->enabled = false;
  }

  std::vector<Subject> subjects() const {
    const SceneObjects& o = game_.objects();
    std::vector<Subject> out;
    const Model& car = *o.botCar.model();
    for (std::size_t i = 0; i < car.tints.size(); ++i)
      out.push_back({fmt::format("traffic {}", i + 1), true, withoutShadow(car, {car.tints[i]})});
    out.push_back({"coin", false, withoutShadow(*o.coin.model(), {})});
    out.push_back({"fuel can", false, withoutShadow(*o.gasCan.model(), {}), kLowFuelCanY});
    out.push_back({"diamond", false, withoutShadow(*o.diamond.model(), {})});
    out.push_back({"magnet", false, withoutShadow(*o.magnet.model(), {})});
    out.push_back({"rocket", false, withoutShadow(*o.rocket.model(), {})});
    return out;
  }

  gl::Image draw() {
    gl::OffscreenTarget target(kPicture);
    renderer_.draw(game_.scene(), 1.0f, target.size());
    return target.read();
  }

  // The subject drawn alone on the road, told from the road by what it changes.
  Drawn drawAlone(const Subject& s) {
    const gl::Image empty = draw();
    GameObject o = game_.scene().create("subject");
    o.setModel(s.model);
    o.setPosition({0.0f, s.y, kSubjectZ});
    const gl::Image shown = draw();
    game_.scene().destroy(o);
    const std::size_t pixels = shown.rgba.size() / 4;
    std::vector<bool> covered(pixels);
    for (std::size_t p = 0; p < pixels; ++p) {
      const glm::vec3 change = glm::abs(colourAt(shown, p) - colourAt(empty, p));
      covered[p] = std::max({change.r, change.g, change.b}) >= 8.0f / 255.0f;
    }
    Drawn d;
    const auto width = static_cast<std::size_t>(kPicture.x);
    for (std::size_t p = 0; p < pixels; ++p) {
      if (!covered[p]) continue;
      d.object.push_back(colourAt(shown, p));
      d.road.push_back(colourAt(empty, p));
      if (p > width && p + width < pixels && covered[p - 1] && covered[p + 1] && covered[p - width] &&
          covered[p + width])
        d.inside.push_back(colourAt(shown, p));
    }
    return d;
  }

  // Every subject on the road at once, as a crowded moment of a run shows them.
  gl::Image crowd() {
    const std::vector<Subject> all = subjects();
    std::vector<GameObject> placed;
    const float lanes[] = {laneX(1), laneX(2), laneX(3)};
    std::size_t cars = 0, pickups = 0;
    for (const Subject& s : all) {
      GameObject o = game_.scene().create("crowd");
      o.setModel(s.model);
      if (s.traffic) {
        o.setPosition({lanes[cars % 2 ? 2 : 0], 0.0f, 14.0f + 12.0f * static_cast<float>(cars / 2)});
        ++cars;
      } else {
        o.setPosition({lanes[1], s.y, 10.0f + 7.0f * static_cast<float>(pickups)});
        ++pickups;
      }
      placed.push_back(o);
    }
    const gl::Image image = draw();
    for (GameObject o : placed) game_.scene().destroy(o);
    return image;
  }

 private:
  static Settings settingsWith(Palette palette) {
    Settings s;
    s.palette = palette;
    return s;
  }
  test::MemoryStore memory_;
  GameScene game_;
  gl::Renderer renderer_;
};

// Pairs closer than kApart, one a line, for the palette and vision.
struct Measured {
  std::vector<std::string> tooClose;
  double closest = 1e9;
  std::string closestPair;
};

// The distances as a table: a row a subject, a column for the road and
// each pickup.
Measured measure(PaletteOnTheRoad& road, Vision v, std::string& table) {
  const std::vector<Subject> all = road.subjects();
  std::vector<Drawn> drawn;
  for (const Subject& s : all) drawn.push_back(road.drawAlone(s));
  std::vector<glm::vec3> labs;
  for (const Drawn& d : drawn) labs.push_back(medianLab(d.object, v));
  Measured m;
  auto check = [&](const std::string& a, const std::string& b, double e) {
    table += fmt::format(" {:>8.1f}", e);
    if (e < m.closest) m.closest = e, m.closestPair = a + " / " + b;
    if (e < kApart) m.tooClose.push_back(fmt::format("{} and {}: {:.1f}", a, b, e));
  };
  table += fmt::format("{}\n{:<10} {:>8}", nameOf(v), "", "road");
  for (const Subject& s : all)
    if (!s.traffic) table += fmt::format(" {:>8}", s.name);
  table += "\n";
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_GT(drawn[i].object.size(), 100u) << all[i].name << " shows on the road";
    table += fmt::format("{:<10} ", all[i].name);
    check(all[i].name, "road", test::deltaE2000(labs[i], medianLab(drawn[i].road, v)));
    if (all[i].traffic)
      for (std::size_t j = 0; j < all.size(); ++j)
        if (!all[j].traffic) check(all[i].name, all[j].name, test::deltaE2000(labs[i], labs[j]));
    table += "\n";
  }
  return m;
}

class PaletteVisionTest : public test::GlWindowSuite {
 protected:
  // Where the pictures go to be looked at, when asked for.
  static std::optional<std::filesystem::path> picturesDir() {
    const char* dir = std::getenv("HH_PALETTE_PICTURES");
    if (!dir || !*dir) return std::nullopt;
    std::filesystem::create_directories(dir);
    return std::filesystem::path(dir);
  }
  void writePictures(PaletteOnTheRoad& road, const std::string& palette) {
    const auto dir = picturesDir();
    if (!dir) return;
    const gl::Image crowd = road.crowd();
    for (Vision v : test::kVisions) writeSeen(crowd, v, *dir / fmt::format("{}-{}.png", palette, nameOf(v)));
  }

};

TEST_F(PaletteVisionTest, TheColourBlindPaletteKeepsTrafficPickupsAndRoadApartForEveryVision) {
  PaletteOnTheRoad road(Palette::ColourBlind);
  writePictures(road, "colour-blind");
  std::string table;
  for (Vision v : test::kVisions) {
    const Measured m = measure(road, v, table);
    for (const std::string& pair : m.tooClose) ADD_FAILURE() << nameOf(v) << ": " << pair;
    std::printf("colour-blind palette, %s: closest %s at %.1f\n", std::string(nameOf(v)).c_str(),
                m.closestPair.c_str(), m.closest);
  }
  std::printf("%s", table.c_str());
}

// The game's own palette is the measure's proof: each kind of colour
// blindness meets confusions in it that normal vision does not (a grey car
// beside a diamond, a green one beside the red magnet, a beige one beside a
// coin), and the measure finds them.
TEST_F(PaletteVisionTest, TheDefaultPaletteHasConfusionsOnlyTheColourBlindMeet) {
  PaletteOnTheRoad road(Palette::Default);
  writePictures(road, "default");
  std::string table;
  const Measured normal = measure(road, Vision::Normal, table);
  for (Vision v : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
    const Measured m = measure(road, v, table);
    std::vector<std::string> only;
    for (const std::string& pair : m.tooClose) {
      const std::string which = pair.substr(0, pair.find(':'));
      if (std::none_of(normal.tooClose.begin(), normal.tooClose.end(),
                       [&](const std::string& n) { return n.substr(0, n.find(':')) == which; }))
        only.push_back(pair);
    }
    EXPECT_FALSE(only.empty()) << nameOf(v) << " meets no confusion of its own in the default palette";
    for (const std::string& pair : only)
      std::printf("default palette, %s only: %s\n", std::string(nameOf(v)).c_str(), pair.c_str());
  }
  std::printf("%s", table.c_str());
}

// The markings are seen by lightness alone, which no colour blindness takes
// away: inside the outline of the colour-blind palette's coin and fuel can,
// the dark star and the light cross spread the lightness far wider than on
// the plain ones, as they do only when drawn over the pickup's face.
TEST_F(PaletteVisionTest, TheMarkingsShowInLightnessAlone) {
  auto spread = [](const std::vector<glm::vec3>& srgb) {
    std::vector<float> l;
    for (glm::vec3 c : srgb) l.push_back(test::labOf(c).x);
    if (l.empty()) return 0.0f;
    std::sort(l.begin(), l.end());
    return l[l.size() * 9 / 10] - l[l.size() / 10];
  };
  auto spreadOf = [&](Palette palette, const std::string& name) {
    PaletteOnTheRoad road(palette);
    for (const Subject& s : road.subjects())
      if (s.name == name) return spread(road.drawAlone(s).inside);
    ADD_FAILURE() << "no " << name;
    return 0.0f;
  };
  for (const char* name : {"coin", "fuel can"}) {
    const float plain = spreadOf(Palette::Default, name), marked = spreadOf(Palette::ColourBlind, name);
    std::printf("%s: lightness spread %.1f plain, %.1f marked\n", name, plain, marked);
    EXPECT_GT(marked, plain + 10.0f) << name;
  }
}

}  // namespace
}  // namespace hh
