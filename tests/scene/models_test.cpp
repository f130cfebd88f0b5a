#include "scene/models.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>

#include "support/model_bounds.hpp"

namespace hh {
namespace {

struct Named {
  std::string name;
  std::shared_ptr<const Model> (*make)(Palette);
};

// Models with no palette of their own look the same in each.
template <std::shared_ptr<const Model> (*make)()>
std::shared_ptr<const Model> anyPalette(Palette) {
  return make();
}

const Named kAll[] = {
    {"road", anyPalette<models::road>},
    {"ground", anyPalette<models::ground>},
    {"playerCar", anyPalette<models::playerCar>},
    {"trafficCar", models::trafficCar},
    {"coin", models::coin},
    {"diamond", models::diamond},
    {"fuelCan", models::fuelCan},
    {"magnetPickup", models::magnetPickup},
    {"rocketPickup", models::rocketPickup},
    {"carMagnet", anyPalette<models::carMagnet>},
    {"carRocket", anyPalette<models::carRocket>},
    {"frontFire", anyPalette<models::frontFire>},
};

const Palette kPalettes[] = {Palette::Default, Palette::ColourBlind};

using test::Box;
using test::boundsOf;

// The renderer culls the faces turned away from the camera by their winding:
// a triangle wound against its normals vanishes from the screen.
TEST(ModelsTest, EveryTriangleIsWholeAndWoundTheWayItFaces) {
  for (Palette palette : kPalettes)
  for (const Named& n : kAll) {
    SCOPED_TRACE(palette == Palette::Default ? "default palette" : "colour-blind palette");
    const std::shared_ptr<const Model> model = n.make(palette);
    ASSERT_TRUE(model) << n.name;
    EXPECT_EQ(model, n.make(palette)) << n.name << " is built once and shared";
    ASSERT_FALSE(model->parts.empty()) << n.name;
    for (const ModelPart& part : model->parts) {
      const Mesh& m = part.mesh;
      ASSERT_FALSE(m.indices.empty()) << n.name;
      ASSERT_EQ(m.indices.size() % 3, 0u) << n.name;
      int wrong = 0;
      for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size()) << n.name;
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(facing, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << n.name;
      for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << n.name;
    }
  }
}

// Where each model must sit around its origin for the game's numbers to fit
// what is seen: the road pieces' reach, the cars' bodies, the pickups' hover.
TEST(ModelsTest, ModelsSitAroundTheirOriginsAsTheGamePlacesThem) {
  struct Case {
    std::string name;
    std::shared_ptr<const Model> model;
    glm::vec3 lo, hi;  // the bounds, within tolerance
    float tolerance;
  };
  const Case cases[] = {
      // Two pieces 131 apart with origins in [0, 262] cover z from -20 to 242.
      {"road", models::road(), {-9.2f, -0.12f, -151.0f}, {9.2f, 0.24f, -20.0f}, 0.01f},
      {"playerCar", models::playerCar(), {-1.1f, 0.0f, -2.1f}, {1.1f, 1.5f, 2.1f}, 0.12f},
      {"trafficCar", models::trafficCar(), {-1.1f, 0.0f, -2.1f}, {1.1f, 1.6f, 2.1f}, 0.12f},
      // The fuel can's origin is its middle: it stands at y = 1, 1.6 high.
      {"fuelCan", models::fuelCan(), {-0.55f, -0.8f, -0.3f}, {0.55f, 0.8f, 0.3f}, 0.1f},
  };
  for (const Case& c : cases) {
    const Box b = boundsOf(*c.model);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.lo[axis], c.lo[axis], c.tolerance) << c.name << " axis " << axis;
      EXPECT_NEAR(b.hi[axis], c.hi[axis], c.tolerance) << c.name << " axis " << axis;
    }
  }
  // Pickups hover between about 0.3 and 1.8 over their origin, so that a
  // coin at y = 0 shows whole above the road.
  for (Palette palette : kPalettes)
  for (const Named& n : {Named{"coin", models::coin}, Named{"diamond", models::diamond},
                         Named{"magnetPickup", models::magnetPickup}, Named{"rocketPickup", models::rocketPickup}}) {
    const Box b = boundsOf(*n.make(palette));
    EXPECT_GE(b.lo.y, 0.25f) << n.name;
    EXPECT_LE(b.hi.y, 1.85f) << n.name;
    EXPECT_GE(b.hi.y - b.lo.y, 1.0f) << n.name;
    EXPECT_LE(std::max(b.hi.x, -b.lo.x), 0.8f) << n.name;
  }
  // The ground reaches far out either side and covers its 500 exactly.
  const Box ground = boundsOf(*models::ground());
  EXPECT_FLOAT_EQ(ground.lo.z, -250.0f);
  EXPECT_FLOAT_EQ(ground.hi.z, 250.0f);
  EXPECT_GE(ground.hi.x, 300.0f);
  EXPECT_LE(ground.lo.x, -300.0f);
}

TEST(ModelsTest, TrafficIsPaintedPerCloneAndThePlayersCarIsNot) {
  for (Palette palette : kPalettes) {
    const Model& traffic = *models::trafficCar(palette);
    EXPECT_GE(traffic.tints.size(), 4u);
    EXPECT_TRUE(std::any_of(traffic.parts.begin(), traffic.parts.end(), [](const ModelPart& p) { return p.tinted; }));
    // No traffic paint comes near the hero's red.
    for (glm::vec3 paint : traffic.tints) EXPECT_FALSE(paint.r > 0.7f && paint.g < 0.4f && paint.b < 0.4f);
  }
  const Model& player = *models::playerCar();
  EXPECT_TRUE(std::none_of(player.parts.begin(), player.parts.end(), [](const ModelPart& p) { return p.tinted; }));
}

// The colour-blind palette repaints the traffic and marks the coin and the
// fuel can; their shapes stay the game's.
TEST(ModelsTest, TheColourBlindPaletteRepaintsTheTrafficAndMarksThePickups) {
  const Model& usual = *models::trafficCar(Palette::Default);
  const Model& kept = *models::trafficCar(Palette::ColourBlind);
  EXPECT_NE(usual.tints, kept.tints);
  const Box a = boundsOf(usual), b = boundsOf(kept);
  EXPECT_EQ(a.lo, b.lo);
  EXPECT_EQ(a.hi, b.hi);
  auto colours = [](const Model& m) {
    std::vector<glm::vec3> seen;
    for (const ModelPart& p : m.parts)
      for (const Vertex& v : p.mesh.vertices)
        if (std::find(seen.begin(), seen.end(), v.color) == seen.end()) seen.push_back(v.color);
    return seen;
  };
  for (const Named& n : {Named{"coin", models::coin}, Named{"fuelCan", models::fuelCan}}) {
    const std::vector<glm::vec3> plain = colours(*n.make(Palette::Default));
    const std::vector<glm::vec3> marked = colours(*n.make(Palette::ColourBlind));
    // The marking is a colour the plain pickup has nowhere.
    EXPECT_TRUE(std::any_of(marked.begin(), marked.end(), [&](glm::vec3 c) {
      return std::find(plain.begin(), plain.end(), c) == plain.end();
    })) << n.name;
    const Box p = boundsOf(*n.make(Palette::Default)), m = boundsOf(*n.make(Palette::ColourBlind));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(p.lo[axis], m.lo[axis], 0.01f) << n.name << " keeps its shape";
      EXPECT_NEAR(p.hi[axis], m.hi[axis], 0.01f) << n.name << " keeps its shape";
    }
  }
}

TEST(ModelsTest, FlamesGlowAndFlickerAndPickupsTurn) {
  for (const auto& model : {models::frontFire(), models::carRocket(), models::rocketPickup()})
    EXPECT_TRUE(std::any_of(model->parts.begin(), model->parts.end(),
                            [](const ModelPart& p) { return p.glow == 1.0f && p.motion.flicker > 0.0f; }));
  for (const auto& model :
       {models::coin(), models::diamond(), models::fuelCan(), models::magnetPickup(), models::rocketPickup()})
    for (const ModelPart& p : model->parts) EXPECT_NE(p.motion.spinDegreesPerSecond, 0.0f);
}

}  // namespace
}  // namespace hh
