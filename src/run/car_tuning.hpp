#pragma once
#include "platform/body.hpp"
#include "run/road.hpp"

namespace hh {

// How the player's car moves. Its mass sets what the two impulses do: the
// push down (kPushDown) slams it onto the road in a blink, the close of a
// jump (kJumpClose) quickens its fall.
inline constexpr float kCarMass = 5.0f;
inline constexpr float kPushDown = 200.0f;
inline constexpr float kJumpClose = 15.0f;
inline constexpr float kJumpRise = kRaisedHeight;
inline constexpr float kRocketHeight = kRaisedHeight;
// The world's gravity pulls down at this, tuned with the impulses above.
inline constexpr float kGravity = 20.0f;

// Both manoeuvres the player starts, a lane change and a jump, take this long.
inline constexpr float kManoeuvreTime = 0.2f;
// The car rights itself over this long between manoeuvres.
inline constexpr float kUprightTime = 0.05f;

// The car and every traffic car are boxes of one size, their origin at their
// bottom centre.
inline constexpr glm::vec3 kCarHalfExtents{1.1f, 0.75f, 2.1f};
inline constexpr glm::vec3 kCarBoxCenter{0.0f, 0.75f, 0.0f};
inline constexpr BodyShape kCarBody{BodyKind::Dynamic, kCarHalfExtents, kCarBoxCenter, kCarMass};
inline constexpr BodyShape kTrafficBody{BodyKind::Kinematic, kCarHalfExtents, kCarBoxCenter, 0.0f};

}  // namespace hh
