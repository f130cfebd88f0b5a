#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "scene/model_shapes.hpp"
#include "scene/models.hpp"

namespace hh::models {

namespace {

using shapes::addPart;
using shapes::at;
using shapes::spinAndHover;

// Beyond this distance from the camera a coin is some 20 pixels across on a
// tall phone screen, and eight sides to its rim round it as well as twelve.
constexpr float kCoinFarFrom = 90.0f;

// How a coin's raised face stands out of its rim.
enum class Relief {
  Walled,  // with the sides of its step
  Flat,    // only its two faces: far off, the step is under half a pixel
};

// A five-pointed star lying on a coin's face, `side` out from its middle
// along the coin's axis.
void star(Mesh& mesh, const glm::mat4& upright, float side, glm::vec3 color) {
  auto corner = [&](int i, float r) {
    const float a = glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
    return glm::vec3{upright * glm::vec4{r * std::cos(a), side, r * std::sin(a), 1.0f}};
  };
  const glm::vec3 middle{upright[3]};
  std::vector<glm::vec3> inner;
  for (int i = 1; i < 10; i += 2) inner.push_back(corner(i, 0.12f));
  shapes::face(mesh, inner, middle, color);
  for (int i = 0; i < 10; i += 2)
    shapes::face(mesh, {corner(i + 9, 0.12f), corner(i, 0.3f), corner(i + 1, 0.12f)}, middle, color);
}

// A coin with `rim` sides to its rim and `face` to its raised face.
Model buildCoin(int rim, int face, Relief relief, const ModelColours& colours) {
  Mesh mesh;
  // Face on to the camera at rest, turning about the vertical.
  const glm::mat4 upright = at({0.0f, 1.05f, 0.0f}, {90.0f, 0.0f, 0.0f});
  shapes::cylinder(mesh, upright, 0.55f, 0.14f, rim, colours.coinRim, colours.coinGold);
  if (relief == Relief::Walled) {
    shapes::cylinder(mesh, upright, 0.36f, 0.2f, face, colours.coinGold, colours.coinFace);
  } else {
    for (float side : {-0.1f, 0.1f}) {
      std::vector<glm::vec3> corners;
      for (int i = 0; i < face; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(face);
        corners.push_back(glm::vec3{upright * glm::vec4{0.36f * std::cos(a), side, 0.36f * std::sin(a), 1.0f}});
      }
      shapes::face(mesh, corners, glm::vec3{upright[3]}, colours.coinFace);
    }
  }
  if (colours.marked)
    for (float side : {-0.101f, 0.101f}) star(mesh, upright, side, colours.coinStar);
  Model model;
  ModelPart& part = addPart(model, std::move(mesh));
  part.motion = spinAndHover(200.0f, 0.08f, 0.9f);
  part.glow = 0.3f;
  part.gloss = 0.8f;
  model.shadow = {0.45f, 0.45f};
  return model;
}

Model buildDiamond(const ModelColours& colours) {
  Mesh mesh;
  // A brilliant cut: a flat table, a sloping crown to the girdle, and a
  // pavilion down to a point; alternate facets a shade apart so it sparkles
  // as it turns.
  const auto& shades = colours.diamondFacets;
  const int sides = 8;
  const float tableY = 1.62f, girdleY = 1.3f, pointY = 0.35f;
  const float tableR = 0.3f, girdleR = 0.58f;
  const glm::vec3 inside{0.0f, 1.2f, 0.0f};
  auto ring = [](float r, float y, int i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
    return glm::vec3{r * std::cos(a), y, r * std::sin(a)};
  };
  std::vector<glm::vec3> table;
  for (int i = 0; i < sides; ++i) {
    table.push_back(ring(tableR, tableY, i));
    shapes::face(mesh,
                 {ring(tableR, tableY, i), ring(tableR, tableY, i + 1), ring(girdleR, girdleY, i + 1),
                  ring(girdleR, girdleY, i)},
                 inside, shades[i % 2]);
    shapes::face(mesh, {ring(girdleR, girdleY, i), ring(girdleR, girdleY, i + 1), {0.0f, pointY, 0.0f}}, inside,
                 shades[(i + 1) % 2]);
  }
  shapes::face(mesh, table, inside, shades[2]);
  Model model;
  ModelPart& part = addPart(model, std::move(mesh));
  part.motion = spinAndHover(90.0f, 0.1f, 0.8f);
  part.glow = 0.35f;
  part.gloss = 1.0f;
  model.shadow = {0.45f, 0.45f};
  return model;
}

// A diagonal stroke of the embossed cross on a face of the can.
void stroke(Mesh& mesh, glm::vec2 from, glm::vec2 to, float z, float halfWidth, glm::vec3 color) {
  const glm::vec2 across = glm::normalize(glm::vec2{to.y - from.y, from.x - to.x}) * halfWidth;
  const glm::vec3 inside{0.0f, 0.0f, 0.0f};
  shapes::face(mesh,
               {{from.x + across.x, from.y + across.y, z},
                {to.x + across.x, to.y + across.y, z},
                {to.x - across.x, to.y - across.y, z},
                {from.x - across.x, from.y - across.y, z}},
               inside, color);
}

Model buildFuelCan(const ModelColours& colours) {
  Mesh mesh;
  shapes::bevelBox(mesh, {0.0f, -0.05f, 0.0f}, {1.1f, 1.4f, 0.55f}, 0.1f, colours.canBody);
  // The embossed cross of a jerrycan on both broad faces; marked, it is
  // light on the body and wider, so that it shows as far as the can does.
  const glm::vec3 cross = colours.marked ? colours.canMark : colours.canCross;
  const float width = colours.marked ? 0.09f : 0.05f;
  for (float z : {-0.281f, 0.281f}) {
    stroke(mesh, {-0.38f, -0.58f}, {0.38f, 0.48f}, z, width, cross);
    stroke(mesh, {0.38f, -0.58f}, {-0.38f, 0.48f}, z, width, cross);
  }
  // The triple handle on top and the spout with its cap at a corner.
  shapes::box(mesh, {-0.1f, 0.78f, 0.0f}, {0.62f, 0.08f, 0.14f}, colours.canCross);
  for (float x : {-0.36f, -0.1f, 0.16f}) shapes::box(mesh, {x, 0.7f, 0.0f}, {0.07f, 0.14f, 0.12f}, colours.canCross);
  shapes::cylinder(mesh, at({0.38f, 0.72f, 0.0f}, {0.0f, 0.0f, -30.0f}), 0.1f, 0.24f, 12, colours.canCap,
                   colours.canCap);
  Model model;
  ModelPart& part = addPart(model, std::move(mesh));
  part.motion = spinAndHover(70.0f, 0.08f, 0.9f);
  part.glow = 0.15f;
  part.gloss = 0.6f;
  model.shadow = {0.6f, 0.6f};
  return model;
}

}  // namespace

std::shared_ptr<const Model> coin(Palette palette) {
  return shapes::inPalette(palette, [](const ModelColours& colours) {
    Model near = buildCoin(12, 10, Relief::Walled, colours);
    Model far = buildCoin(8, 6, Relief::Flat, colours);
    // Its glint would be a pixel or two, mostly lost in the haze: matt, it
    // takes the cheaper shader.
    far.parts.front().gloss = 0.0f;
    near.far = std::make_shared<const Model>(std::move(far));
    near.farFrom = kCoinFarFrom;
    return near;
  });
}

std::shared_ptr<const Model> diamond(Palette palette) {
  return shapes::inPalette(palette, [](const ModelColours& colours) { return buildDiamond(colours); });
}

std::shared_ptr<const Model> fuelCan(Palette palette) {
  return shapes::inPalette(palette, [](const ModelColours& colours) { return buildFuelCan(colours); });
}

}  // namespace hh::models
