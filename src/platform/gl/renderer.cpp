#include "platform/gl/renderer.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/driver_allocations.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/part_motion.hpp"
#include "platform/gl/shaders.hpp"

namespace hh::gl {

namespace {

// Road paint lies at 0.015; shadows just above it.
constexpr float kShadowHeight = 0.03f;
// A shadow fades as its object rises, to this share at most.
constexpr float kShadowFadeHeight = 12.0f;
constexpr float kShadowFaintest = 0.25f;

bool moves(const PartMotion& m) { return m.spinDegreesPerSecond != 0.0f || m.hoverHeight != 0.0f || m.flicker != 0.0f; }

// Clones of one template get different tints: a well-mixed hash of the id.
glm::vec3 tintOf(const Model& model, ObjectId id) {
  if (model.tints.empty()) return glm::vec3{1.0f};
  std::uint32_t h = id.index * 2654435761u ^ id.generation * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return model.tints[h % model.tints.size()];
}

// A sphere in an object's axes, where the object's pose puts it.
Sphere placed(const Sphere& local, const Transform& pose) {
  return {pose.position + pose.rotation * local.center, local.radius};
}

void set(GLint location, glm::vec3 v) { glUniform3fv(location, 1, glm::value_ptr(v)); }
void set(GLint location, const glm::mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace

Renderer::Renderer()
    : world_("world", shaders::kWorldVertex, shaders::kWorldFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      shadow_("shadow", shaders::kShadowVertex, shaders::kShadowFragment),
      empty_(VertexArray::make()),
      shadowArray_(VertexArray::make()),
      shadowVertices_(Buffer::make()) {
  glBindVertexArray(shadowArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, shadowVertices_.get());
  const auto stride = static_cast<GLsizei>(6 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  // The driver sets up its shader compiler at the first drawing and keeps it
  // to the end: let that happen now, once, rather than in the first frame.
  const DriverAllocations notOurs;
  const OffscreenTarget warmUp({1, 1});
  drawSky();
  glFinish();
}

std::string Renderer::glDescription() {
  auto text = [](GLenum what) {
    const auto* s = reinterpret_cast<const char*>(glGetString(what));
    return std::string(s ? s : "?");
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

void Renderer::draw(Scene& scene, float fraction, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return;
  look_ = scene.look;
  glViewport(0, 0, size.x, size.y);
  glClearColor(look_.skyHorizon.r, look_.skyHorizon.g, look_.skyHorizon.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Transform eye = scene.camera ? poses_.pose(scene, scene.camera, fraction) : Transform{};
  view_ = cameraView(eye, scene.fieldOfView, static_cast<float>(size.x) / static_cast<float>(size.y));
  // The parts' own motion runs on the scene's clock, blended like the poses.
  const double seconds = scene.time() - (1.0 - fraction) * scene.frameTime();

  const Visibility visible(view_, look_.hazeFull);
  collect(scene, fraction, visible);
  drawWorld(seconds, visible);
  drawShadows();
  drawSky();
  glBindVertexArray(0);
  overlay_.draw(scene, size);
  poses_.finishDraw();
}

void Renderer::collect(Scene& scene, float fraction, const Visibility& visible) {
  models_.dropUnused();
  items_.clear();
  const glm::vec3 forward = glm::vec3{glm::inverse(view_.view) * glm::vec4{0, 0, 1, 0}};
  scene.forEachObject([&](GameObject object) {
    const std::shared_ptr<const Model>& model = object.model();
    if (!model || !object.activeInHierarchy()) return;
    const Transform pose = poses_.pose(scene, object, fraction);
    const GpuModel& gpu = models_.get(model);
    const Sphere bounds = placed(gpu.bounds, pose);
    if (!visible.sees(bounds)) return;
    items_.push_back({&gpu, model.get(), pose,
                      glm::translate(glm::mat4{1.0f}, pose.position) * glm::mat4_cast(pose.rotation),
                      tintOf(*model, object.id()), glm::dot(bounds.center - view_.position, forward) + bounds.radius});
  });
  // Near to far, so that hidden pixels are not shaded twice; the wide road
  // and ground, whose far sides lie farthest, come last.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.farEdge < b.farEdge; });
}

void Renderer::drawWorld(double seconds, const Visibility& visible) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our view is left-handed (see cameraView): faces wound so that their
  // normal follows the right-hand rule show clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  world_.use();
  const GLint modelAt = world_.uniform("uModel");
  const GLint tintAt = world_.uniform("uTint");
  const GLint glowAt = world_.uniform("uGlow");
  const GLint glossAt = world_.uniform("uGloss");
  set(world_.uniform("uViewProjection"), view_.viewProjection);
  set(world_.uniform("uCamera"), view_.position);
  set(world_.uniform("uToSun"), look_.toSun);
  set(world_.uniform("uSunColor"), look_.sunColor);
  set(world_.uniform("uSkyLight"), look_.skyLight);
  set(world_.uniform("uGroundLight"), look_.groundLight);
  set(world_.uniform("uHaze"), look_.skyHorizon);
  glUniform2f(world_.uniform("uHazeRange"), look_.hazeStart, look_.hazeFull);

  for (const Item& item : items_) {
    for (std::size_t i = 0; i < item.model->parts.size(); ++i) {
      const ModelPart& part = item.model->parts[i];
      const GpuPart& gpu = item.gpu->parts[i];
      if (!visible.sees(placed(gpu.bounds, item.pose))) continue;
      set(modelAt, moves(part.motion) ? item.matrix * partMotion(part.motion, seconds) : item.matrix);
      set(tintAt, part.tinted ? item.tint : glm::vec3{1.0f});
      glUniform1f(glowAt, part.glow);
      glUniform1f(glossAt, part.gloss);
      glBindVertexArray(gpu.vertexArray.get());
      glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
  }
}

void Renderer::drawShadows() {
  shadowData_.clear();
  for (const Item& item : items_) {
    const glm::vec2 half = item.model->shadow;
    if (half.x <= 0.0f || half.y <= 0.0f) continue;
    const glm::vec3 at = item.pose.position;
    const float fade = std::clamp(1.0f - at.y / kShadowFadeHeight, kShadowFaintest, 1.0f);
    const float darkness = look_.shadowDarkness * fade;
    auto corner = [&](float sx, float sz) {
      glm::vec3 p = at + item.pose.rotation * glm::vec3{sx * half.x, 0.0f, sz * half.y};
      p.y = kShadowHeight;
      shadowData_.insert(shadowData_.end(), {p.x, p.y, p.z, sx, sz, darkness});
    };
    corner(-1, -1), corner(1, -1), corner(1, 1);
    corner(-1, -1), corner(1, 1), corner(-1, 1);
  }
  if (shadowData_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The picture stays opaque: blending leaves its alpha alone.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  shadow_.use();
  set(shadow_.uniform("uViewProjection"), view_.viewProjection);
  set(shadow_.uniform("uCamera"), view_.position);
  glUniform2f(shadow_.uniform("uHazeRange"), look_.hazeStart, look_.hazeFull);
  glBindVertexArray(shadowArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, shadowVertices_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowData_.size() * sizeof(float)), shadowData_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowData_.size() / 6));
  glDisable(GL_BLEND);
}

void Renderer::drawSky() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_.use();
  set(sky_.uniform("uScreenToWorld"), glm::inverse(view_.viewProjection));
  set(sky_.uniform("uCamera"), view_.position);
  set(sky_.uniform("uSkyTop"), look_.skyTop);
  set(sky_.uniform("uHaze"), look_.skyHorizon);
  set(sky_.uniform("uToSun"), look_.toSun);
  set(sky_.uniform("uSunColor"), look_.sunColor);
  glBindVertexArray(empty_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace hh::gl
