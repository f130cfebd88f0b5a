#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace hh {

// One corner of a model's surface, in the model's own axes (x right, y up,
// z forward).
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 color{1.0f};
};

// Triangles, three indices each, over the vertices.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

// How a part moves by itself on the scene's clock. Only the picture moves:
// the object's pose, which the game reads, stays where the game put it.
struct PartMotion {
  float spinDegreesPerSecond = 0.0f;  // about the vertical line through pivot
  float hoverHeight = 0.0f;           // up and down by this much...
  float hoverPerSecond = 0.0f;        // ...this many times a second
  float flicker = 0.0f;               // flames: stretch along flickerAxis by up to this fraction...
  float flickerPerSecond = 0.0f;      // ...about this many times a second, unevenly
  glm::vec3 flickerAxis{0.0f, 1.0f, 0.0f};
  float phase = 0.0f;  // seconds ahead of the clock, so that parts move out of step
  glm::vec3 pivot{0.0f};
};

struct ModelPart {
  Mesh mesh;
  PartMotion motion;
  float glow = 0.0f;    // 0: lit by the sun; 1: shows its own colour (lamps, flames)
  float gloss = 0.0f;   // strength of the sun's highlight (paint, glass)
  bool tinted = false;  // colours multiplied by the object's tint from Model::tints
};

// What an object does on screen as it comes into view, from one point in
// the model's axes: a flash over the whole picture, a shake of the view,
// sparks thrown out and a puff of smoke; and, for as long as it stays in
// view, smoke rising from there. Played on the scene's clock, so it stands
// still while the game does. Only the picture changes: the camera and every
// pose the game reads stay as the game set them.
struct Burst {
  glm::vec3 at{0.0f};
  float flashSeconds = 0.0f;
  float shakeSeconds = 0.0f;
  float shakeSize = 0.0f;  // the view's largest offset, in metres
  int sparks = 0;
  int puffs = 0;
  float smokePerSecond = 0.0f;  // puffs rising while in view
};

// What a scene object looks like: plain data that headless code can build;
// the renderer uploads it once and draws it as often as it is used.
struct Model {
  std::vector<ModelPart> parts;
  // The tints of tinted parts; each object picks one by its id, so clones of
  // one template differ.
  std::vector<glm::vec3> tints;
  // Half-size (x, z) of the soft shadow drawn on the road under the object;
  // zero for none.
  glm::vec2 shadow{0.0f};
  // A plainer version drawn instead farther than `farFrom` from the camera,
  // where the two cannot be told apart; none: this one at every distance.
  std::shared_ptr<const Model> far;
  float farFrom = 0.0f;
  std::optional<Burst> burst;
};

}  // namespace hh
