#pragma once
#include "platform/gl/linked.hpp"

#include <filesystem>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/gl/burst_particles.hpp"
#include "platform/gl/camera.hpp"
#include "platform/gl/gl_object.hpp"
#include "platform/gl/pose_blend.hpp"
#include "platform/gl/program.hpp"
#include "platform/scene.hpp"

namespace hh::gl {

// Plays the bursts of objects whose models carry one (see Burst): an object
// seen hidden at one drawing and shown at a later one plays its burst from
// that later drawing's clock. One already shown when first met is taken to
// have been shown for long: only its rising smoke shows. A burst costs
// nothing at all once over, and its smoke only while its object shows.
class BurstPass {
 public:
  explicit BurstPass(const std::filesystem::path& cacheDir);

  // Each drawing tells of every object it meets whose model carries a burst,
  // shown or hidden.
  void meet(GameObject object);
  // At the start of a drawing at `now`, before its view is set: which
  // objects came into view since the last drawing.
  void update(Scene& scene, double now);
  // How far the bursts playing move the view, right and up, in metres.
  glm::vec2 shake(double now) const;
  // Over the finished world (its depths still there): smoke and sparks,
  // then the flash. Returns the draw calls made.
  int draw(Scene& scene, PoseBlend& poses, const CameraView& view, double now, float fraction);
  // The sprites of the last drawing.
  std::size_t particles() const { return particles_.size(); }

 private:
  struct Met {
    ObjectId id;
    bool shown = false;
    double since = 0.0;             // when it came into view
    const Burst* burst = nullptr;  // its model's, as of this drawing
  };

  std::vector<Met> met_;
  std::vector<Particle> particles_;
  Program sprites_;
  Program flash_;
  GLint viewAt_, projectionAt_, tintAt_;
  VertexArray spriteArray_;
  VertexArray empty_;  // the flash's triangle needs no vertices, only a bound array
  Buffer spriteBuffer_;
};

}  // namespace hh::gl
