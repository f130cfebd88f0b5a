#pragma once
#include "platform/gl/linked.hpp"

#include <vector>

#include "platform/scene.hpp"
#include "platform/transform.hpp"

namespace hh::gl {

// The poses to draw objects at between two game frames: a fraction of the
// way from where each object was when the frame began to where it is now.
// An object that jumped far in one frame (a road piece sent back up the
// road) or that was not drawn last time (just made, or just shown) is drawn
// where it is, so that it never sweeps across the picture.
class PoseBlend {
 public:
  // Farther than this in one frame is a jump, not a movement.
  static constexpr float kJump = 8.0f;

  Transform pose(const Scene& scene, GameObject object, float fraction);
  // Ends one drawing: the objects posed in it count as seen for the next.
  void finishDraw();

 private:
  // Sorted lists rather than hash sets, whose every insertion would cost a
  // heap node in every drawing; the lists keep their room between drawings.
  std::vector<ObjectId> seen_;
  std::vector<ObjectId> seenLastDraw_;  // sorted
};

}  // namespace hh::gl
