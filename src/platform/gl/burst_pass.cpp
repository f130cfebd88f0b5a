/*
 * Plays bursts by keeping a list of the objects met, each with the clock at which it came into
 * view, and rebuilding the sprites from that at each drawing. An object enters through meet;
 * update then refreshes its burst pointer and notes when it turns from hidden to shown. Both shake
 * and draw follow those pointers, so update has to run before them in a drawing.
 */
#include "platform/gl/burst_pass.hpp"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "platform/gl/burst_shaders.hpp"

namespace hh::gl {

BurstPass::BurstPass(const std::filesystem::path& cacheDir)
    : sprites_("burst sprites", shaders::kParticleVertex, shaders::kParticleFragment, cacheDir),
      flash_("burst flash", shaders::kFlashVertex, shaders::kFlashFragment, cacheDir),
      viewAt_(sprites_.uniform("uView")),
      projectionAt_(sprites_.uniform("uProjection")),
      tintAt_(flash_.uniform("uTint")),
      spriteArray_(VertexArray::make()),
      empty_(VertexArray::make()),
      spriteBuffer_(Buffer::make()) {
  glBindVertexArray(spriteArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_.get());
  // A Particle is read as three groups of four floats, at bytes 0, 16 and 32: centre with half
  // size, colour, tail with spark flag. Reordering its fields means changing the vertex shader
  // too. The divisor of 1 steps them once a sprite, not once a corner.
  const auto stride = static_cast<GLsizei>(sizeof(Particle));
  for (GLuint attribute = 0; attribute < 3; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(attribute * 4 * sizeof(float)));
    glVertexAttribDivisor(attribute, 1);
  }
  glBindVertexArray(0);
}

namespace {

const Burst* burstOf(GameObject object) {
  if (object.missing()) return nullptr;
  const std::shared_ptr<const Model>& model = object.model();
  return model && model->burst ? &*model->burst : nullptr;
}

}  // namespace

void BurstPass::meet(GameObject object) {
  const ObjectId id = object.id();
  if (std::any_of(met_.begin(), met_.end(), [&](const Met& m) { return m.id == id; })) return;
  const bool shown = object.activeInHierarchy();
  // An object already shown gets an infinite age, past the end of sparks, puffs, flash and shake,
  // while its smoke is limited by its own life alone. The burst must not be null here, since the
  // sum below reads it.
  met_.push_back({id, shown, shown ? -std::numeric_limits<double>::infinity() : 0.0, burstOf(object)});
  // Room for every burst at its fullest, made once, as each is met.
  std::size_t most = 0;
  for (const Met& m : met_) most += mostBurstParticles(*m.burst);
  particles_.reserve(most);
}

void BurstPass::update(Scene& scene, double now) {
  // Pointers are looked up afresh before anything reads them; objects that are gone or have lost
  // their burst then drop out.
  for (Met& m : met_) m.burst = burstOf(scene.object(m.id));
  std::erase_if(met_, [](const Met& m) { return m.burst == nullptr; });
  for (Met& m : met_) {
    const bool shown = scene.object(m.id).activeInHierarchy();
    // Only the change from hidden to shown restarts the clock, so hiding an object and showing it
    // again replays its burst.
    if (shown && !m.shown) m.since = now;
    m.shown = shown;
  }
}

glm::vec2 BurstPass::shake(double now) const {
  glm::vec2 sum{0.0f};
  for (const Met& m : met_)
    if (m.shown) sum += burstShake(*m.burst, now - m.since);
  return sum;
}

int BurstPass::draw(Scene& scene, PoseBlend& poses, const CameraView& view, double now, float fraction) {
  particles_.clear();
  glm::vec4 flash{0.0f};
  for (const Met& m : met_) {
    const Burst* burst = m.burst;
    if (!m.shown) continue;
    const Transform pose = poses.pose(scene, scene.object(m.id), fraction);
    addBurstParticles(*burst, pose.position + pose.rotation * burst->at, pose.rotation * glm::vec3{0, 0, 1}, m.since,
                      now, particles_);
    const glm::vec4 f = burstFlash(*burst, now - m.since);
    // Flashes don't add up: the strongest alone tints the picture.
    if (f.a > flash.a) flash = f;
  }
  int calls = 0;
  // The picture stays opaque: blending leaves its alpha alone.
  glEnable(GL_BLEND);
  // Colours are premultiplied, so one blend serves both kinds: smoke covers what is behind it, and
  // a spark, with alpha 0, only adds light.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDisable(GL_CULL_FACE);
  if (!particles_.empty()) {
    // Far to near, as translucent things must be laid over each other.
    const glm::vec4 ahead{view.view[0][2], view.view[1][2], view.view[2][2], view.view[3][2]};
    // The dot product gives the depth along the camera's +z, so a larger value is farther and is
    // drawn first.
    auto depth = [&](const Particle& p) { return glm::dot(ahead, glm::vec4{p.center, 1.0f}); };
    std::sort(particles_.begin(), particles_.end(),
              [&](const Particle& a, const Particle& b) { return depth(a) > depth(b); });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Sprites are hidden by the world but write no depth, or a near puff could cut out others.
    glDepthMask(GL_FALSE);
    sprites_.use();
    glUniformMatrix4fv(viewAt_, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(projectionAt_, 1, GL_FALSE, glm::value_ptr(view.projection));
    glBindVertexArray(spriteArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles_.size() * sizeof(Particle)), particles_.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
    ++calls;
  }
  if (flash.a > 0.0f) {
    glDisable(GL_DEPTH_TEST);
    flash_.use();
    glUniform4fv(tintAt_, 1, glm::value_ptr(flash));
    glBindVertexArray(empty_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
  }
  glDisable(GL_BLEND);
  // Depth writes go back on because glClear also obeys this mask.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return calls;
}

}  // namespace hh::gl
