#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/model.hpp"
#include "scene/model_colours.hpp"

// The simple shapes that the game's models are built from. Each one is added
// to a mesh in its own axes and then put in place by a matrix (rotation,
// translation, scale), which also turns its normals.
namespace hh::shapes {

// Where a shape goes: a translation, then optionally a turn in degrees
// (about z, then x, then y) and a scale.
glm::mat4 at(glm::vec3 position, glm::vec3 turnDegrees = glm::vec3{0.0f}, glm::vec3 scale = glm::vec3{1.0f});

// A flat convex polygon, corners in order around it (either way round); it
// faces away from inside, a point on the solid's inner side.
void face(Mesh& mesh, const std::vector<glm::vec3>& corners, glm::vec3 inside, glm::vec3 color);

// The faces of a box, a bit each, for boxes some of whose faces can never
// be seen (under the road, against the next box).
enum BoxFaces : unsigned {
  kLeftFace = 1,
  kRightFace = 2,
  kBottomFace = 4,
  kTopFace = 8,
  kBackFace = 16,
  kFrontFace = 32,
  kAllFaces = 63,
};

// A box of the given size centred on center, with the faces asked for.
void box(Mesh& mesh, glm::vec3 center, glm::vec3 size, glm::vec3 color, unsigned faces = kAllFaces);

// A box with its edges and corners cut off by bevel, so it catches the light
// along its edges.
void bevelBox(Mesh& mesh, glm::vec3 center, glm::vec3 size, float bevel, glm::vec3 color);

// A side profile (z, y), convex, corners in order, extruded across x from
// -halfWidth to halfWidth. edgeColors colour the faces between consecutive
// corners (the last one closes the loop); missing ones take sideColor, which
// also colours the two flat sides.
void prism(Mesh& mesh, const std::vector<glm::vec2>& profile, float halfWidth, glm::vec3 sideColor,
           const std::vector<glm::vec3>& edgeColors = {});

// A cylinder along y from -length/2 to length/2, smooth sides, flat caps.
void cylinder(Mesh& mesh, const glm::mat4& place, float radius, float length, int segments, glm::vec3 sideColor,
              glm::vec3 capColor);

// Whether a cone is closed by its base, which some cones hide.
enum class ConeBase { Closed, Open };
// A cone along y from its base at 0 to its tip at height.
void cone(Mesh& mesh, const glm::mat4& place, float radius, float height, int segments, glm::vec3 color,
          ConeBase base = ConeBase::Closed);

// A ring in the x-y plane around the origin, over arcDegrees starting from +x
// (towards +y).
void torus(Mesh& mesh, const glm::mat4& place, float ringRadius, float tubeRadius, float arcDegrees, int ringSegments,
           int tubeSegments, glm::vec3 color);

// A smooth ball.
void sphere(Mesh& mesh, const glm::mat4& place, float radius, int segments, glm::vec3 color);

// A flat rectangle lying at height y, facing up.
void floorQuad(Mesh& mesh, glm::vec2 minXZ, glm::vec2 maxXZ, float y, glm::vec3 color);

// Adds a part made of mesh; its look is set on the part returned.
ModelPart& addPart(Model& model, Mesh mesh);

// Part motions: a turn about the vertical with a bob, a bob alone, and the
// uneven stretching of a flame along axis from its base at pivot.
PartMotion spinAndHover(float degreesPerSecond, float height, float perSecond);
PartMotion hover(float height, float perSecond, float phase = 0.0f);
PartMotion flicker(float amount, float perSecond, glm::vec3 pivot, glm::vec3 axis = {0.0f, 1.0f, 0.0f},
                   float phase = 0.0f);

// A model built once in each palette, from the palette's colours. Each
// model's build is a lambda of its own: the models are kept by its type.
template <class Build>
std::shared_ptr<const Model> inPalette(Palette palette, Build build) {
  static_assert(std::is_class_v<Build>, "a lambda, so that no two models share their kept copies");
  static const std::shared_ptr<const Model> built[] = {
      std::make_shared<const Model>(build(models::coloursOf(Palette::Default))),
      std::make_shared<const Model>(build(models::coloursOf(Palette::ColourBlind)))};
  return built[palette == Palette::ColourBlind ? 1 : 0];
}

// Puts the vertices from first on in place.
void transform(Mesh& mesh, std::size_t first, const glm::mat4& place);

}  // namespace hh::shapes
