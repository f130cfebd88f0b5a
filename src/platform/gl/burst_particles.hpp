#pragma once
#include "platform/gl/linked.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/model.hpp"

namespace hh::gl {

// One sprite of a burst as the particle shader takes it: a soft round puff
// of smoke facing the camera, or a spark, a short bright streak from its
// head back along its flight.
struct Particle {
  glm::vec3 center{0.0f};
  float halfSize = 0.0f;  // the puff's radius, the streak's half width
  glm::vec4 color{0.0f};  // premultiplied; a spark's alpha is 0, so it adds light
  glm::vec3 tail{0.0f};   // a spark's tail, from its head
  float spark = 0.0f;     // 1 for a spark, 0 for smoke
};

// Every part of a burst is a function of its age alone (and of the clock,
// for the smoke rising while it stays), drawn from hashes of each
// particle's number: a frozen clock is a frozen picture, and nothing is
// kept from one drawing to the next.
//
// `shown` is when the object came into view, `now` the clock of the
// drawing, both in the scene's seconds; `from` is the burst's point and
// `forward` the object's forward, in the world.
void addBurstParticles(const Burst& burst, glm::vec3 from, glm::vec3 forward, double shown, double now,
                       std::vector<Particle>& out);
// At most how many particles one burst adds at a time.
std::size_t mostBurstParticles(const Burst& burst);
// The tint over the whole picture (premultiplied; zero once the flash is over).
glm::vec4 burstFlash(const Burst& burst, double age);
// How far the view is moved, right and up, in metres.
glm::vec2 burstShake(const Burst& burst, double age);

}  // namespace hh::gl
