#include "platform/gl/renderer.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/driver_allocations.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/part_motion.hpp"
#include "platform/gl/render_scale.hpp"
#include "platform/gl/shaders.hpp"
#include "platform/gl/ui_atlas_file.hpp"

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

Renderer::WorldProgram::WorldProgram(const char* name, const std::string& fragment,
                                     const std::filesystem::path& cacheDir)
    : program(name, shaders::kWorldVertex, fragment, cacheDir),
      viewProjection(program.uniform("uViewProjection")),
      camera(program.uniform("uCamera")),
      toSun(program.uniform("uToSun")),
      sunColor(program.uniform("uSunColor")),
      skyLight(program.uniform("uSkyLight")),
      groundLight(program.uniform("uGroundLight")),
      haze(program.uniform("uHaze")),
      hazeRange(program.uniform("uHazeRange")),
      glow(program.uniform("uGlow")),
      gloss(program.uniform("uGloss")) {}

Renderer::Renderer(const RendererOptions& options)
    : softwareGl_(shadesInSoftware(glText(GL_RENDERER))),
      frame_(options.antiAliasing, options.cacheDir),
      plain_("world", frame_.worldPrelude() + shaders::kWorldFragment, options.cacheDir),
      glossy_("glossy world", frame_.worldPrelude() + "#define GLOSSY\n" + shaders::kWorldFragment, options.cacheDir),
      shadow_("shadow", shaders::kShadowVertex, shaders::kShadowFragment, options.cacheDir),
      shadowViewProjectionAt_(shadow_.uniform("uViewProjection")),
      shadowCameraAt_(shadow_.uniform("uCamera")),
      shadowHazeRangeAt_(shadow_.uniform("uHazeRange")),
      sky_(options.cacheDir, frame_.worldPrelude()),
      bursts_(options.cacheDir),
      shadowArray_(VertexArray::make()),
      shadowVertices_(Buffer::make()),
      instanceBuffer_(Buffer::make()),
      overlay_(options.uiAtlas ? options.uiAtlas() : bakeUiAtlas(), options.cacheDir, options.keepStillUi) {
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
  // The sky's picture is half the size drawn, and a software GL builds the
  // code that shows it anew for a side that is a power of two: drawn at a
  // size whose half is not, like a window's, the code is the first frame's.
  if (!options.skyAtOnce) return;
  const DriverAllocations notOurs;
  const OffscreenTarget warmUp({6, 6});
  sky_.draw(view_, look_, {6, 6});
  glFinish();
}

void Renderer::setWorldScale(float scale) { worldScale_ = std::clamp(scale, RenderScaleGovernor::kLeast, 1.0f); }

std::string Renderer::glDescription() { return glText(GL_RENDERER) + ", " + glText(GL_VERSION); }

void Renderer::draw(Scene& scene, float fraction, glm::ivec2 size, unsigned passes) {
  if (size.x <= 0 || size.y <= 0) return;
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  ++drawing_;
  drawCalls_ = 0;
  triangles_ = 0;
  frame_.begin(size, worldScale_);
  const glm::ivec2 world = frame_.worldSize();
  look_ = scene.look;
  glViewport(0, 0, world.x, world.y);
  glClearColor(look_.skyHorizon.r, look_.skyHorizon.g, look_.skyHorizon.b, frame_.clearAlpha(look_.skyHorizon));
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The parts' own motion runs on the scene's clock, blended like the poses.
  const double seconds = scene.time() - (1.0 - fraction) * scene.frameTime();
  bursts_.update(scene, seconds);
  Transform eye = scene.camera ? poses_.pose(scene, scene.camera, fraction) : Transform{};
  // A burst shakes the picture only: the camera stays where the game put it.
  eye.position += eye.rotation * glm::vec3{bursts_.shake(seconds), 0.0f};
  view_ = cameraView(eye, scene.fieldOfView, static_cast<float>(size.x) / static_cast<float>(size.y));

  const Visibility visible(view_, look_.hazeFull);
  collect(scene, fraction, visible);
  batch(seconds, visible);
  const auto starts = [&](unsigned one) {
    if ((passes & one) == 0) return false;
    if (beforePass_) beforePass_(one);
    return true;
  };
  if (starts(pass::kWorld)) drawWorld();
  if (starts(pass::kShadows)) drawShadows();
  if (starts(pass::kSky)) {
    sky_.draw(view_, look_, world);
    ++drawCalls_;
  }
  drawCalls_ += bursts_.draw(scene, poses_, view_, seconds, fraction);
  glBindVertexArray(0);
  overlay_.layOut(scene, size);
  bool veilLaid = false;
  if (starts(pass::kFinish))
    veilLaid = frame_.finish(static_cast<GLuint>(target), overlay_.veil());
  else
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  if (starts(pass::kOverlay)) overlay_.draw(size, veilLaid);
  poses_.finishDraw();
}

void Renderer::collect(Scene& scene, float fraction, const Visibility& visible) {
  models_.dropUnused();
  items_.clear();
  const glm::vec3 forward = glm::vec3{glm::inverse(view_.view) * glm::vec4{0, 0, 1, 0}};
  scene.forEachObject([&](GameObject object) {
    const std::shared_ptr<const Model>& near = object.model();
    if (near && near->burst) bursts_.meet(object);
    if (!near || !object.activeInHierarchy()) return;
    const Transform pose = poses_.pose(scene, object, fraction);
    const std::shared_ptr<const Model>& model =
        near->far && glm::distance(pose.position, view_.position) > near->farFrom ? near->far : near;
    GpuModel& gpu = models_.get(model);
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

void Renderer::batch(double seconds, const Visibility& visible) {
  batchesUsed_ = 0;
  for (const Item& item : items_) {
    for (std::size_t i = 0; i < item.model->parts.size(); ++i) {
      const ModelPart& part = item.model->parts[i];
      GpuPart& gpu = item.gpu->parts[i];
      if (!visible.sees(placed(gpu.bounds, item.pose))) continue;
      // A part's batch comes in the order of its nearest copy.
      if (gpu.drawing != drawing_) {
        gpu.drawing = drawing_;
        gpu.batch = batchesUsed_++;
        if (batches_.size() < batchesUsed_) batches_.emplace_back();
        Batch& b = batches_[gpu.batch];
        b.gpu = &gpu;
        b.part = &part;
        b.instances.clear();
      }
      batches_[gpu.batch].instances.push_back(
          {moves(part.motion) ? item.matrix * partMotion(part.motion, seconds) : item.matrix,
           part.tinted ? item.tint : glm::vec3{1.0f}});
    }
  }
}

long Renderer::trianglesOf(const Batch& batch) {
  return static_cast<long>(batch.gpu->indexCount / 3) * static_cast<long>(batch.instances.size());
}

void Renderer::drawWorld() {
  // One upload for the frame: the glossy batches' instances, then the rest.
  instanceData_.clear();
  for (bool glossy : {true, false})
    for (std::size_t b = 0; b < batchesUsed_; ++b) {
      Batch& batch = batches_[b];
      if ((batch.part->gloss > 0.0f) != glossy) continue;
      batch.first = instanceData_.size();
      instanceData_.insert(instanceData_.end(), batch.instances.begin(), batch.instances.end());
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)),
               instanceData_.data(), GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our view is left-handed (see cameraView): faces wound so that their
  // normal follows the right-hand rule show clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Handed over when half its triangles are given, the first half's pixels
  // (and the clearing) are drawn while the other half's corners are worked
  // out. Only on a software GL: on a GPU that draws in tiles, a flush can
  // cost a store and a reload of the whole picture.
  flushAt_ = -1;
  if (softwareGl_) {
    long all = 0;
    for (std::size_t b = 0; b < batchesUsed_; ++b) all += trianglesOf(batches_[b]);
    flushAt_ = all / 2;
  }
  drawBatches(glossy_, true);
  drawBatches(plain_, false);
}

void Renderer::drawBatches(const WorldProgram& world, bool glossy) {
  world.program.use();
  set(world.viewProjection, view_.viewProjection);
  set(world.camera, view_.position);
  set(world.toSun, look_.toSun);
  set(world.sunColor, look_.sunColor);
  set(world.skyLight, look_.skyLight);
  set(world.groundLight, look_.groundLight);
  set(world.haze, look_.skyHorizon);
  glUniform2f(world.hazeRange, look_.hazeStart, look_.hazeFull);
  for (std::size_t b = 0; b < batchesUsed_; ++b) {
    const Batch& batch = batches_[b];
    if ((batch.part->gloss > 0.0f) != glossy) continue;
    glUniform1f(world.glow, batch.part->glow);
    glUniform1f(world.gloss, batch.part->gloss);
    glBindVertexArray(batch.gpu->vertexArray.get());
    ModelCache::pointInstancesAt(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, batch.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++drawCalls_;
    triangles_ += trianglesOf(batch);
    if (flushAt_ >= 0 && triangles_ >= flushAt_) {
      glFlush();
      flushAt_ = -1;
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
  // Blending leaves the picture's alpha alone: it stays opaque, or keeps the
  // brightness of what lies under a shadow, whose soft edge needs no
  // smoothing.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  shadow_.use();
  set(shadowViewProjectionAt_, view_.viewProjection);
  set(shadowCameraAt_, view_.position);
  glUniform2f(shadowHazeRangeAt_, look_.hazeStart, look_.hazeFull);
  glBindVertexArray(shadowArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, shadowVertices_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowData_.size() * sizeof(float)), shadowData_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowData_.size() / 6));
  ++drawCalls_;
  glDisable(GL_BLEND);
}

}  // namespace hh::gl
