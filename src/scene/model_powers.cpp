/*
 * Builds the models of two powers, a magnet and a rocket, each once as a pickup and once as gear
 * for the car. Primitives are gathered into a few meshes by finish, and each mesh then becomes a
 * part with its own gloss, glow and motion. The pickups take their red from the palette through
 * shapes::inPalette, while the car's gear has fixed colours, is built on first use and is shared
 * from then on.
 */
#include "scene/model_shapes.hpp"
#include "scene/models.hpp"

namespace hh::models {

namespace {

using shapes::addPart;
using shapes::at;

// The car's gear wears this red under either palette. It equals powerRed, which colourBlind leaves
// as it is, so gear and pickups match as long as both values change together.
constexpr glm::vec3 kMagnetRed{0.88f, 0.12f, 0.12f};
constexpr glm::vec3 kSteel{0.66f, 0.68f, 0.72f};
constexpr glm::vec3 kRocketWhite{0.93f, 0.93f, 0.95f};
constexpr glm::vec3 kPorthole{0.30f, 0.62f, 0.92f};
constexpr glm::vec3 kFlameOrange{1.0f, 0.50f, 0.08f};
constexpr glm::vec3 kFlameYellow{1.0f, 0.86f, 0.25f};

// A pickup turns on the spot and bobs, every part in step.
const PartMotion kPickupMotion = shapes::spinAndHover(120.0f, 0.08f, 0.9f);

// A part of a pickup, turning with the rest, a little lit by itself so that
// it stands out on the road.
void pickupPart(Model& model, Mesh mesh, float gloss) {
  ModelPart& part = addPart(model, std::move(mesh));
  part.motion = kPickupMotion;
  part.glow = 0.15f;
  part.gloss = gloss;
}

// A horseshoe magnet standing up, poles down, its arc centred on center.
void horseshoe(Mesh& paint, Mesh& steel, glm::vec3 center, float scale, glm::vec3 red) {
  const float r = 0.38f * scale;
  const float tube = 0.14f * scale;
  // The half ring runs from +x over the top to -x, so its two open ends sit at center's height,
  // where the legs begin.
  shapes::torus(paint, at(center), r, tube, 180.0f, 16, 10, red);
  for (float x : {-r, r}) {
    shapes::cylinder(paint, at(center + glm::vec3{x, -0.25f * scale, 0.0f}), tube, 0.5f * scale, 10, red, red);
    // The painted leg ends 0.5 * scale below center and the steel carries on from there to 0.82 *
    // scale. At scale 1 and a center height of 1.25 the tips are at 0.43.
    shapes::cylinder(steel, at(center + glm::vec3{x, -0.66f * scale, 0.0f}), tube, 0.32f * scale, 10, kSteel, kSteel);
  }
}

Model buildCarMagnet() {
  Mesh paint, steel;
  horseshoe(paint, steel, {0.0f, 2.35f, -0.4f}, 1.25f, kMagnetRed);
  Model model;
  const PartMotion bob = shapes::hover(0.06f, 1.5f);
  ModelPart& red = addPart(model, std::move(paint));
  red.motion = bob;
  red.gloss = 0.5f;
  // Red is finished with before this call, since adding a part may move the earlier ones and leave
  // references to them dangling.
  ModelPart& poles = addPart(model, std::move(steel));
  poles.motion = bob;
  poles.gloss = 0.9f;
  return model;
}

Model buildCarRocket() {
  Mesh body, nose, flame;
  for (float x : {-1.3f, 1.3f}) {
    // A booster along each side of the car, nose forward.
    shapes::cylinder(body, at({x, 0.8f, -0.8f}, {90.0f, 0.0f, 0.0f}), 0.3f, 2.1f, 14, kRocketWhite, kSteel);
    // The body spans z from -1.85 to 0.25, so the nose sits on its front end and comes to a point
    // at 0.95.
    shapes::cone(nose, at({x, 0.8f, 0.25f}, {90.0f, 0.0f, 0.0f}), 0.3f, 0.7f, 14, kMagnetRed);
    shapes::cone(body, at({x, 0.8f, -2.1f}, {90.0f, 0.0f, 0.0f}), 0.25f, 0.3f, 12, kSteel);  // nozzle
    shapes::box(nose, {x, 1.15f, -1.55f}, {0.06f, 0.4f, 0.5f}, kMagnetRed);                  // fin
    // The flat fin goes on the outer side only, away from the car.
    shapes::box(nose, {x + (x > 0 ? 0.3f : -0.3f), 0.8f, -1.55f}, {0.4f, 0.06f, 0.5f}, kMagnetRed);
    shapes::cone(flame, at({x, 0.8f, -2.1f}, {-90.0f, 0.0f, 0.0f}), 0.26f, 1.4f, 12, kFlameOrange);
    // Narrower but longer than the orange cone, the yellow one is hidden inside it at first and
    // shows from about 1 behind the nozzle.
    shapes::cone(flame, at({x, 0.8f, -2.1f}, {-90.0f, 0.0f, 0.0f}), 0.16f, 1.9f, 10, kFlameYellow);
  }
  Model model;
  addPart(model, std::move(body)).gloss = 0.6f;
  addPart(model, std::move(nose)).gloss = 0.5f;
  ModelPart& flames = addPart(model, std::move(flame));
  // The pivot lies level with both flames' bases, midway between the boosters, and the axis runs
  // along their length.
  flames.motion = shapes::flicker(0.3f, 9.0f, {0.0f, 0.8f, -2.1f}, {0.0f, 0.0f, 1.0f});
  flames.glow = 1.0f;
  return model;
}

Model buildMagnetPickup(const ModelColours& colours) {
  Mesh paint, steel;
  horseshoe(paint, steel, {0.0f, 1.25f, 0.0f}, 1.0f, colours.powerRed);
  Model model;
  pickupPart(model, std::move(paint), 0.5f);
  pickupPart(model, std::move(steel), 0.9f);
  model.shadow = {0.55f, 0.55f};
  return model;
}

Model buildRocketPickup(const ModelColours& colours) {
  Mesh body, paint, flame;
  shapes::cylinder(body, at({0.0f, 1.0f, 0.0f}), 0.24f, 0.8f, 16, kRocketWhite, kSteel);
  shapes::cylinder(body, at({0.0f, 1.12f, -0.23f}, {90.0f, 0.0f, 0.0f}), 0.09f, 0.05f, 12, kPorthole, kPorthole);
  shapes::cone(body, at({0.0f, 0.45f, 0.0f}), 0.18f, 0.16f, 12, kSteel);  // nozzle
  shapes::cone(paint, at({0.0f, 1.4f, 0.0f}), 0.24f, 0.42f, 16, colours.powerRed);
  for (float turn : {0.0f, 120.0f, 240.0f}) {
    // Each fin is built out along +x and then turned into place about the rocket's axis. Starting
    // at first keeps the nose and the earlier fins from being turned again.
    const std::size_t first = paint.vertices.size();
    shapes::box(paint, {0.3f, 0.0f, 0.0f}, {0.22f, 0.34f, 0.04f}, colours.powerRed);
    shapes::transform(paint, first, at({0.0f, 0.72f, 0.0f}, {0.0f, turn, 0.0f}));
  }
  shapes::cone(flame, at({0.0f, 0.45f, 0.0f}, {180.0f, 0.0f, 0.0f}), 0.14f, 0.16f, 10, kFlameYellow);
  Model model;
  pickupPart(model, std::move(body), 0.7f);
  pickupPart(model, std::move(paint), 0.5f);
  // The flame turns with the rocket and flickers too.
  ModelPart& exhaust = addPart(model, std::move(flame));
  exhaust.motion = kPickupMotion;
  exhaust.motion.flicker = 0.3f;
  exhaust.motion.flickerPerSecond = 8.0f;
  // The nozzle's mouth, where the flame starts.
  exhaust.motion.pivot = {0.0f, 0.45f, 0.0f};
  exhaust.glow = 1.0f;
  model.shadow = {0.45f, 0.45f};
  return model;
}

}  // namespace

std::shared_ptr<const Model> magnetPickup(Palette palette) {
  return shapes::inPalette(palette, [](const ModelColours& colours) { return buildMagnetPickup(colours); });
}

std::shared_ptr<const Model> rocketPickup(Palette palette) {
  return shapes::inPalette(palette, [](const ModelColours& colours) { return buildRocketPickup(colours); });
}

std::shared_ptr<const Model> carMagnet() {
  static const auto model = std::make_shared<const Model>(buildCarMagnet());
  return model;
}

std::shared_ptr<const Model> carRocket() {
  static const auto model = std::make_shared<const Model>(buildCarRocket());
  return model;
}

}  // namespace hh::models
