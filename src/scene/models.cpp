#include "scene/models.hpp"

#include <algorithm>
#include <cstdint>

#include "scene/model_shapes.hpp"

namespace hh::models {

namespace {

using shapes::floorQuad;

constexpr glm::vec3 kAsphalt{0.25f, 0.26f, 0.28f};
constexpr glm::vec3 kAsphaltWorn{0.22f, 0.23f, 0.25f};
constexpr glm::vec3 kPaint{0.95f, 0.95f, 0.92f};
constexpr glm::vec3 kShoulder{0.60f, 0.58f, 0.54f};
constexpr glm::vec3 kKerbRed{0.80f, 0.16f, 0.14f};
constexpr glm::vec3 kKerbWhite{0.93f, 0.93f, 0.90f};
constexpr glm::vec3 kRoadSide{0.32f, 0.30f, 0.28f};
constexpr glm::vec3 kGrass{0.40f, 0.66f, 0.27f};
constexpr glm::vec3 kGrassMown{0.35f, 0.60f, 0.24f};
constexpr glm::vec3 kTrunk{0.42f, 0.28f, 0.16f};
constexpr glm::vec3 kPine{0.16f, 0.42f, 0.20f};
constexpr glm::vec3 kPineTop{0.22f, 0.52f, 0.24f};
constexpr glm::vec3 kLeaves{0.30f, 0.58f, 0.22f};

// A road piece covers local z from -151 to -20; everything repeating along
// it has a period that divides its length, so consecutive pieces join
// without a seam.
constexpr float kRoadBack = -151.0f;
constexpr float kRoadFront = -20.0f;
constexpr float kRoadLength = kRoadFront - kRoadBack;  // 131
constexpr float kAsphaltHalfWidth = 7.5f;
constexpr float kDecal = 0.015f;  // paint lies just above the asphalt

Model buildRoad() {
  Mesh mesh;
  // Asphalt in strips across the road, a shade darker where the wheels run.
  const float strips[] = {-7.5f, -5.4f, -3.6f, -0.9f, 0.9f, 3.6f, 5.4f, 7.5f};
  for (int i = 0; i + 1 < 8; ++i)
    floorQuad(mesh, {strips[i], kRoadBack}, {strips[i + 1], kRoadFront}, 0.0f, i % 2 ? kAsphaltWorn : kAsphalt);
  // Dashed lines between the lanes: 16 dashes to a piece.
  const int dashes = 16;
  const float period = kRoadLength / dashes;
  for (float x : {-2.25f, 2.25f})
    for (int i = 0; i < dashes; ++i) {
      const float z = kRoadBack + period * static_cast<float>(i);
      floorQuad(mesh, {x - 0.11f, z}, {x + 0.11f, z + period * 0.5f}, kDecal, kPaint);
    }
  // Solid edge lines.
  for (float x : {-7.0f, 7.0f}) floorQuad(mesh, {x - 0.13f, kRoadBack}, {x + 0.13f, kRoadFront}, kDecal, kPaint);
  // Concrete shoulders, then a raised kerb in red and white blocks (an even
  // number of them, so the colours keep alternating from piece to piece).
  const int blocks = 40;
  const float block = kRoadLength / blocks;
  for (float side : {-1.0f, 1.0f}) {
    const float inner = side * kAsphaltHalfWidth;
    const float outer = side * 8.6f;
    floorQuad(mesh, {std::min(inner, outer), kRoadBack}, {std::max(inner, outer), kRoadFront}, 0.0f, kShoulder);
    for (int i = 0; i < blocks; ++i) {
      const float z = kRoadBack + block * static_cast<float>(i);
      shapes::box(mesh, {side * 8.9f, 0.06f, z + block * 0.5f}, {0.6f, 0.36f, block}, i % 2 ? kKerbWhite : kKerbRed);
    }
    // The road's side, down into the grass, so no gap shows at the kerb.
    shapes::face(mesh,
                 {{side * 9.2f, -0.12f, kRoadBack}, {side * 9.2f, -0.12f, kRoadFront},
                  {side * 9.2f, -0.4f, kRoadFront}, {side * 9.2f, -0.4f, kRoadBack}},
                 {0.0f, -0.2f, -80.0f}, kRoadSide);
  }
  Model model;
  shapes::addPart(model, std::move(mesh)).gloss = 0.05f;
  return model;
}

// The same scatter of trees on every ground piece, from a fixed little
// generator of our own: the game's random draws are not touched.
class Scatter {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
  }
  float between(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t state_ = 0x9e3779b97f4a7c15ull;
};

void pineTree(Mesh& mesh, glm::vec3 at, float scale) {
  shapes::box(mesh, at + glm::vec3{0, 0.8f, 0} * scale, glm::vec3{0.5f, 1.6f, 0.5f} * scale, kTrunk);
  shapes::cone(mesh, shapes::at(at + glm::vec3{0, 1.2f, 0} * scale), 1.7f * scale, 3.2f * scale, 7, kPine);
  shapes::cone(mesh, shapes::at(at + glm::vec3{0, 2.9f, 0} * scale), 1.2f * scale, 2.6f * scale, 7, kPineTop);
}

void roundTree(Mesh& mesh, glm::vec3 at, float scale) {
  shapes::box(mesh, at + glm::vec3{0, 0.9f, 0} * scale, glm::vec3{0.45f, 1.8f, 0.45f} * scale, kTrunk);
  shapes::sphere(mesh, shapes::at(at + glm::vec3{0, 2.9f, 0} * scale), 1.6f * scale, 8, kLeaves);
}

constexpr float kGroundHalfLength = 250.0f;
constexpr float kGroundHalfWidth = 400.0f;

Model buildGround() {
  Mesh grass;
  // Mown bands across the field, 25 long: they show the speed, and 500 is a
  // whole number of them so that pieces join.
  const int bands = 20;
  const float band = 2.0f * kGroundHalfLength / bands;
  for (int i = 0; i < bands; ++i) {
    const float z = -kGroundHalfLength + band * static_cast<float>(i);
    floorQuad(grass, {-kGroundHalfWidth, z}, {kGroundHalfWidth, z + band}, 0.0f, i % 2 ? kGrassMown : kGrass);
  }
  Mesh trees;
  Scatter scatter;
  for (int i = 0; i < 260; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    // Denser near the road, where they pass close to the camera.
    const float near = scatter.next();
    const float x = side * (14.0f + 90.0f * near * near);
    const float z = scatter.between(-kGroundHalfLength + 4.0f, kGroundHalfLength - 4.0f);
    const float scale = scatter.between(0.8f, 1.5f);
    if (scatter.next() < 0.6f)
      pineTree(trees, {x, 0.0f, z}, scale);
    else
      roundTree(trees, {x, 0.0f, z}, scale);
  }
  Model model;
  shapes::addPart(model, std::move(grass));
  shapes::addPart(model, std::move(trees));
  return model;
}

}  // namespace

std::shared_ptr<const Model> road() {
  static const auto model = std::make_shared<const Model>(buildRoad());
  return model;
}

std::shared_ptr<const Model> ground() {
  static const auto model = std::make_shared<const Model>(buildGround());
  return model;
}

}  // namespace hh::models
