#include "scene/models.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "run/road.hpp"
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
constexpr glm::vec3 kGrass{0.40f, 0.66f, 0.27f};
constexpr glm::vec3 kGrassMown{0.35f, 0.60f, 0.24f};
constexpr glm::vec3 kTrunk{0.42f, 0.28f, 0.16f};
constexpr glm::vec3 kPine{0.16f, 0.42f, 0.20f};
constexpr glm::vec3 kPineTop{0.22f, 0.52f, 0.24f};
constexpr glm::vec3 kLeaves{0.30f, 0.58f, 0.22f};

// A stretch of road along local z. Dashes and kerb blocks come in whole
// numbers to a stretch, so that stretches laid end to end join without a
// seam (the blocks in an even number, so their colours keep alternating).
struct Stretch {
  float back, front;
  int dashes;
  int kerbBlocks;
};

constexpr float kDecal = 0.015f;  // paint lies just above the asphalt
constexpr float kShoulderEdge = 8.6f;

// The kerb's blocks of a stretch. A block's bottom lies under the road, and
// its ends against the blocks beside it: only the stretch's two ends show.
void kerbs(Mesh& mesh, const Stretch& s) {
  const float block = (s.front - s.back) / static_cast<float>(s.kerbBlocks);
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < s.kerbBlocks; ++i) {
      const float z = s.back + block * (static_cast<float>(i) + 0.5f);
      const unsigned faces = shapes::kLeftFace | shapes::kRightFace | shapes::kTopFace |
                             (i == 0 ? shapes::kBackFace : 0u) | (i + 1 == s.kerbBlocks ? shapes::kFrontFace : 0u);
      shapes::box(mesh, {side * 8.9f, 0.06f, z}, {0.6f, 0.36f, block}, i % 2 ? kKerbWhite : kKerbRed, faces);
    }
}

// Asphalt, paint and shoulders, without the kerbs.
void pave(Mesh& mesh, const Stretch& s) {
  // Asphalt in strips across the road, a shade darker where the wheels run.
  const float strips[] = {-7.5f, -5.4f, -3.6f, -0.9f, 0.9f, 3.6f, 5.4f, 7.5f};
  for (int i = 0; i + 1 < 8; ++i)
    floorQuad(mesh, {strips[i], s.back}, {strips[i + 1], s.front}, 0.0f, i % 2 ? kAsphaltWorn : kAsphalt);
  // Dashed lines halfway between the lanes, solid lines at the edges.
  const float length = s.front - s.back;
  const float period = length / static_cast<float>(s.dashes);
  for (float x : {-kLaneWidth / 2.0f, kLaneWidth / 2.0f})
    for (int i = 0; i < s.dashes; ++i) {
      const float z = s.back + period * static_cast<float>(i);
      floorQuad(mesh, {x - 0.11f, z}, {x + 0.11f, z + period * 0.5f}, kDecal, kPaint);
    }
  for (float x : {-7.0f, 7.0f}) floorQuad(mesh, {x - 0.13f, s.back}, {x + 0.13f, s.front}, kDecal, kPaint);
  // Concrete shoulders; a raised kerb in red and white blocks goes beside them.
  floorQuad(mesh, {-kShoulderEdge, s.back}, {-7.5f, s.front}, 0.0f, kShoulder);
  floorQuad(mesh, {7.5f, s.back}, {kShoulderEdge, s.front}, 0.0f, kShoulder);
}

// A road piece lies behind its origin, its front this far back.
constexpr float kRoadFront = -20.0f;

Model buildRoad() {
  Mesh mesh;
  const Stretch stretch{kRoadFront - kRoadPieceLength, kRoadFront, 16, 40};
  pave(mesh, stretch);
  kerbs(mesh, stretch);
  Model model;
  // Matt: the camera never looks down steeply enough from the sun's side to
  // catch a sheen on it, and a glossy part costs every pixel it covers.
  shapes::addPart(model, std::move(mesh));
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

// A trunk stands on the grass with its top inside the crown; no camera
// looks up at a tree from lower than the lowest branches.
constexpr unsigned kTrunkFaces = shapes::kAllFaces & ~(shapes::kTopFace | shapes::kBottomFace);

void pineTree(Mesh& mesh, glm::vec3 at, float scale) {
  shapes::box(mesh, at + glm::vec3{0, 0.8f, 0} * scale, glm::vec3{0.5f, 1.6f, 0.5f} * scale, kTrunk, kTrunkFaces);
  shapes::cone(mesh, shapes::at(at + glm::vec3{0, 1.2f, 0} * scale), 1.7f * scale, 3.2f * scale, 7, kPine,
               shapes::ConeBase::Open);
  shapes::cone(mesh, shapes::at(at + glm::vec3{0, 2.9f, 0} * scale), 1.2f * scale, 2.6f * scale, 7, kPineTop);
}

void roundTree(Mesh& mesh, glm::vec3 at, float scale) {
  shapes::box(mesh, at + glm::vec3{0, 0.9f, 0} * scale, glm::vec3{0.45f, 1.8f, 0.45f} * scale, kTrunk, kTrunkFaces);
  shapes::sphere(mesh, shapes::at(at + glm::vec3{0, 2.9f, 0} * scale), 1.6f * scale, 7, kLeaves);
}

constexpr float kGroundHalfLength = kGroundPieceLength / 2.0f;
constexpr float kGroundHalfWidth = 400.0f;

Model buildGround() {
  Mesh grass;
  // Mown bands across the field: they show the speed, and a piece is a whole
  // number of them so that pieces join.
  const int bands = 20;
  const float band = 2.0f * kGroundHalfLength / bands;
  for (int i = 0; i < bands; ++i) {
    const float z = -kGroundHalfLength + band * static_cast<float>(i);
    const glm::vec3 color = i % 2 ? kGrassMown : kGrass;
    floorQuad(grass, {-kGroundHalfWidth, z}, {-kShoulderEdge, z + band}, 0.0f, color);
    floorQuad(grass, {kShoulderEdge, z}, {kGroundHalfWidth, z + band}, 0.0f, color);
  }
  // The road between the fields is the road pieces' (see the scene).
  // Trees in stretches along the piece, each its own part, so that the
  // renderer leaves out all but the few in view.
  const int stretches = 10;
  auto stretchOf = [&](float z) {
    const auto i = static_cast<std::size_t>((z + kGroundHalfLength) / (2.0f * kGroundHalfLength) * stretches);
    return std::min(i, static_cast<std::size_t>(stretches) - 1);
  };
  std::vector<Mesh> trees(stretches);
  Scatter scatter;
  for (int i = 0; i < 170; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    // Denser near the road, where they pass close to the camera.
    const float near = scatter.next();
    const float x = side * (14.0f + 90.0f * near * near);
    const float z = scatter.between(-kGroundHalfLength + 4.0f, kGroundHalfLength - 4.0f);
    const float scale = scatter.between(0.8f, 1.5f);
    Mesh& mesh = trees[stretchOf(z)];
    if (scatter.next() < 0.6f)
      pineTree(mesh, {x, 0.0f, z}, scale);
    else
      roundTree(mesh, {x, 0.0f, z}, scale);
  }
  Model model;
  shapes::addPart(model, std::move(grass));
  for (Mesh& stretch : trees) shapes::addPart(model, std::move(stretch));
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
