/*
 * Builds the player's car, the traffic car and the flames of a crash in code, out of simple
 * shapes. For both cars the geometry is sorted into four meshes by surface, namely paint, trim,
 * glass and lamps, and each becomes a model part with its own gloss or glow. In these models y
 * points up, positive z is the front and x runs across the car. The functions at the end hand out
 * the finished models as shared, constant objects, so that many scene objects can use one model.
 */
#include <glm/vec2.hpp>

#include "scene/model_shapes.hpp"
#include "scene/models.hpp"

namespace hh::models {

namespace {

using shapes::addPart;
using shapes::at;
using shapes::flicker;

// Colours are red, green and blue, each from 0 to 1.
constexpr glm::vec3 kHeroRed{0.93f, 0.13f, 0.10f};
constexpr glm::vec3 kStripe{0.97f, 0.97f, 0.95f};
constexpr glm::vec3 kTyre{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kHub{0.74f, 0.75f, 0.78f};
constexpr glm::vec3 kTrim{0.09f, 0.09f, 0.10f};
constexpr glm::vec3 kBumper{0.22f, 0.22f, 0.24f};
constexpr glm::vec3 kGlass{0.11f, 0.15f, 0.23f};
constexpr glm::vec3 kPlate{0.95f, 0.90f, 0.62f};
constexpr glm::vec3 kTailLight{1.0f, 0.16f, 0.10f};
constexpr glm::vec3 kHeadLight{1.0f, 0.96f, 0.82f};
constexpr glm::vec3 kWhitePaint{1.0f};  // tinted per clone
constexpr glm::vec3 kFlameOrange{1.0f, 0.50f, 0.08f};
constexpr glm::vec3 kFlameYellow{1.0f, 0.86f, 0.25f};
constexpr glm::vec3 kFlameRed{0.98f, 0.28f, 0.06f};

// `track` and `base` are half distances: 0.92 sets the wheels of an axle 1.84 apart. The centre
// height equals the radius, 0.36, so the tyres just touch the ground at y 0; change one and the
// other must follow.
void wheels(Mesh& mesh, float track, float base) {
  for (float x : {-track, track})
    for (float z : {-base, base})
      shapes::cylinder(mesh, at({x, 0.36f, z}, {0.0f, 0.0f, 90.0f}), 0.36f, 0.32f, 14, kTyre, kHub);
}

// A flat panel just outside a face of the body, for windows, stripes, lamps.
void sidePanel(Mesh& mesh, float x, const std::vector<glm::vec2>& profile, glm::vec3 color) {
  // Profile points are (z, y) pairs, so p.x becomes the corner's z. The point passed after the
  // corners lies on the car's middle plane, behind the panel on whichever side it sits.
  std::vector<glm::vec3> corners;
  for (glm::vec2 p : profile) corners.push_back({x, p.y, p.x});
  shapes::face(mesh, corners, {0.0f, profile[0].y, profile[0].x}, color);
}

// A window on the sloped face between two points of the cabin's profile,
// inset from its ends and sides.
void slopedWindow(Mesh& mesh, glm::vec2 low, glm::vec2 high, float halfWidth, glm::vec3 color) {
  // `low` and `high` are (z, y) pairs like the cabin's profile, running from the foot of the slope
  // to its top.
  const glm::vec2 along = high - low;
  // The perpendicular is flipped where needed so that it points out of the cabin. The player's
  // windscreen runs (-0.65, 0.6), giving about (0.68, 0.73), forward and up; the rear window runs
  // (0.4, 0.6) and is flipped to about (-0.83, 0.55), backward and up.
  const glm::vec2 out = glm::normalize(glm::vec2{along.y, -along.x}) * (along.x > 0.0f ? -1.0f : 1.0f);
  // Leaves 8 percent of the slope free at each end and lifts the pane 0.01 off the paint, as two
  // surfaces in one plane would flicker through each other.
  const glm::vec2 a = low + along * 0.08f + out * 0.01f;
  const glm::vec2 b = low + along * 0.92f + out * 0.01f;
  const float w = halfWidth - 0.1f;
  shapes::face(mesh, {{-w, a.y, a.x}, {w, a.y, a.x}, {w, b.y, b.x}, {-w, b.y, b.x}}, {0.0f, a.y - out.y, a.x - out.x},
               color);
}

Model buildPlayerCar() {
  Mesh paint, trim, glass, lamps;
  // The body is centred at 0.6 and 0.6 high, so its top is at 0.9, where the cabin's profile
  // begins.
  shapes::bevelBox(paint, {0.0f, 0.6f, 0.0f}, {2.1f, 0.6f, 4.2f}, 0.12f, kHeroRed);
  // Order matters: points 0 and 1 are the rear and front foot, 2 and 3 the front and rear edge of
  // the roof. The sloped windows below pick their pairs by these indices.
  const std::vector<glm::vec2> cabin = {{-1.55f, 0.9f}, {1.0f, 0.9f}, {0.35f, 1.5f}, {-1.15f, 1.5f}};
  shapes::prism(paint, cabin, 0.88f, kHeroRed);
  // Twin white stripes over bonnet, roof and boot.
  for (float x : {-0.28f, 0.28f}) {
    // Each stripe lies 0.005 above its surface: 0.905 over the body's top at 0.9, and 1.505 over
    // the roof at 1.5.
    shapes::floorQuad(paint, {x - 0.1f, 1.0f}, {x + 0.1f, 1.98f}, 0.905f, kStripe);
    shapes::floorQuad(paint, {x - 0.1f, -1.15f}, {x + 0.1f, 0.35f}, 1.505f, kStripe);
    shapes::floorQuad(paint, {x - 0.1f, -1.98f}, {x + 0.1f, -1.55f}, 0.905f, kStripe);
  }
  // Side windows sit 0.005 outside the cabin's half width of 0.88, for the same reason.
  for (float x : {-0.885f, 0.885f}) {
    sidePanel(glass, x, {{-0.3f, 1.0f}, {0.8f, 1.0f}, {0.3f, 1.42f}, {-0.3f, 1.42f}}, kGlass);
    sidePanel(glass, x, {{-1.35f, 1.0f}, {-0.42f, 1.0f}, {-0.42f, 1.42f}, {-1.08f, 1.42f}}, kGlass);
    shapes::box(paint, {x * 1.1f, 1.0f, 0.75f}, {0.18f, 0.12f, 0.12f}, kHeroRed);  // mirrors
  }
  slopedWindow(glass, cabin[1], cabin[2], 0.88f, kGlass);
  slopedWindow(glass, cabin[0], cabin[3], 0.88f, kGlass);
  wheels(trim, 0.92f, 1.35f);
  // Rear wing on two posts: the hero's mark, seen from the chase camera.
  for (float x : {-0.7f, 0.7f}) shapes::box(trim, {x, 1.02f, -1.85f}, {0.1f, 0.26f, 0.12f}, kTrim);
  shapes::bevelBox(trim, {0.0f, 1.17f, -1.9f}, {2.06f, 0.07f, 0.46f}, 0.02f, kTrim);
  shapes::box(trim, {0.0f, 0.38f, -2.1f}, {2.0f, 0.16f, 0.1f}, kTrim);
  shapes::box(trim, {0.0f, 0.38f, 2.1f}, {2.0f, 0.16f, 0.1f}, kTrim);
  shapes::box(trim, {0.0f, 0.58f, 2.11f}, {0.9f, 0.14f, 0.04f}, kTrim);  // grille
  shapes::box(trim, {0.0f, 0.56f, -2.11f}, {0.5f, 0.14f, 0.03f}, kPlate);
  // Tail lights go at negative z and headlights at positive z, in a mesh of their own because
  // lamps glow and the rest does not.
  for (float x : {-0.62f, 0.62f}) {
    shapes::box(lamps, {x, 0.72f, -2.1f}, {0.5f, 0.14f, 0.04f}, kTailLight);
    shapes::box(lamps, {x, 0.72f, 2.1f}, {0.45f, 0.14f, 0.04f}, kHeadLight);
  }
  Model model;
  addPart(model, std::move(paint)).gloss = 0.5f;
  addPart(model, std::move(trim)).gloss = 0.15f;
  addPart(model, std::move(glass)).gloss = 0.9f;
  addPart(model, std::move(lamps)).glow = 1.0f;
  // A little more than half the body's width and length, which are 1.05 and 2.1; adjust it along
  // with the body.
  model.shadow = {1.3f, 2.35f};
  return model;
}

Model buildTrafficCar(const ModelColours& colours) {
  Mesh paint, trim, glass, lamps;
  // Painted white so that a tint gives the final colour.
  shapes::bevelBox(paint, {0.0f, 0.63f, 0.0f}, {2.1f, 0.66f, 4.1f}, 0.14f, kWhitePaint);
  // A family hatchback: taller, with an upright back.
  const std::vector<glm::vec2> cabin = {{-1.8f, 0.96f}, {0.9f, 0.96f}, {0.42f, 1.62f}, {-1.66f, 1.62f}};
  shapes::prism(paint, cabin, 0.92f, kWhitePaint);
  for (float x : {-0.925f, 0.925f}) {
    sidePanel(glass, x, {{-0.45f, 1.06f}, {0.72f, 1.06f}, {0.36f, 1.54f}, {-0.45f, 1.54f}}, kGlass);
    sidePanel(glass, x, {{-1.62f, 1.06f}, {-0.58f, 1.06f}, {-0.58f, 1.54f}, {-1.56f, 1.54f}}, kGlass);
  }
  // Relies on the same order of cabin points as the player's car: 1 to 2 is the windscreen, 0 to 3
  // the rear window.
  slopedWindow(glass, cabin[1], cabin[2], 0.92f, kGlass);
  slopedWindow(glass, cabin[0], cabin[3], 0.92f, kGlass);
  wheels(trim, 0.92f, 1.3f);
  shapes::box(trim, {0.0f, 0.4f, -2.05f}, {2.04f, 0.2f, 0.12f}, kBumper);
  shapes::box(trim, {0.0f, 0.4f, 2.05f}, {2.04f, 0.2f, 0.12f}, kBumper);
  shapes::box(trim, {0.0f, 0.62f, -2.06f}, {0.5f, 0.14f, 0.03f}, kPlate);
  for (float x : {-0.68f, 0.68f}) {
    shapes::box(lamps, {x, 0.8f, -2.05f}, {0.42f, 0.18f, 0.04f}, kTailLight);
    shapes::box(lamps, {x, 0.76f, 2.05f}, {0.4f, 0.14f, 0.04f}, kHeadLight);
  }
  Model model;
  ModelPart& body = addPart(model, std::move(paint));
  body.gloss = 0.4f;
  // Only the paint takes the tint; trim, glass and lamps keep their own colours on every traffic
  // car.
  body.tinted = true;
  addPart(model, std::move(trim)).gloss = 0.15f;
  addPart(model, std::move(glass)).gloss = 0.9f;
  addPart(model, std::move(lamps)).glow = 1.0f;
  // The choice of paints comes from the palette, while the shape is the same in all of them.
  model.tints = colours.trafficPaints;
  model.shadow = {1.3f, 2.3f};
  return model;
}

Model buildFrontFire() {
  Model model;
  // Tongues of flame over the bonnet, each flickering in its own time.
  struct Tongue {
    glm::vec3 base;
    float radius, height;
    glm::vec3 color;
  };
  // The bases sit at 0.88, just under the bonnet's top at 0.9, so no gap shows beneath a flame.
  const Tongue tongues[] = {
      {{-0.5f, 0.88f, 1.35f}, 0.34f, 1.1f, kFlameRed},     {{0.45f, 0.88f, 1.45f}, 0.36f, 1.25f, kFlameOrange},
      {{0.0f, 0.88f, 1.6f}, 0.42f, 1.6f, kFlameOrange},    {{-0.2f, 0.88f, 1.2f}, 0.24f, 1.0f, kFlameYellow},
      {{0.25f, 0.88f, 1.75f}, 0.22f, 0.95f, kFlameYellow},
  };
  float phase = 0.0f;
  for (const Tongue& t : tongues) {
    Mesh mesh;
    shapes::cone(mesh, at(t.base), t.radius, t.height, 10, t.color);
    // Each tongue is a part of its own because motion is set per part; in one shared mesh they
    // would all move together.
    ModelPart& flame = addPart(model, std::move(mesh));
    flame.motion = flicker(0.35f, 6.0f, t.base, {0.0f, 1.0f, 0.0f}, phase);
    flame.glow = 1.0f;
    // The phases come out as 0, 0.37, 0.74, 1.11 and 1.48, which keeps the five tongues out of
    // step.
    phase += 0.37f;
  }
  // As it comes into view, the crash: a flash, a jolt, sparks and a puff of
  // smoke from the bonnet; then smoke rising over the flames.
  model.burst = Burst{.at = {0.0f, 0.9f, 2.0f},
                      .flashSeconds = 0.1f,
                      .shakeSeconds = 0.4f,
                      .shakeSize = 0.3f,
                      .sparks = 36,
                      .puffs = 12,
                      .smokePerSecond = 6.0f};
  return model;
}

}  // namespace

// Built at the first call and shared by all later ones. The model is constant, so one user cannot
// change it for another.
std::shared_ptr<const Model> playerCar() {
  static const auto model = std::make_shared<const Model>(buildPlayerCar());
  return model;
}

// Unlike the other two, this model depends on the palette, so one static model would not do;
// inPalette supplies the colours to build with.
std::shared_ptr<const Model> trafficCar(Palette palette) {
  return shapes::inPalette(palette, [](const ModelColours& c) { return buildTrafficCar(c); });
}

// One shared model as well; the burst set in it belongs to the model, while the GameManager
// decides when the object comes into view.
std::shared_ptr<const Model> frontFire() {
  static const auto model = std::make_shared<const Model>(buildFrontFire());
  return model;
}

}  // namespace hh::models
