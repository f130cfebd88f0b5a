#pragma once
#include <array>

#include "platform/body.hpp"

namespace hh {

// Coins, diamonds and the two power pickups hover from about 0.3 to 1.8
// above their origin; the fuel can's origin is its middle, and it sits this
// high over the road when not raised.
inline constexpr BodyShape kPickupBody{BodyKind::Sensor, {0.8f, 0.75f, 0.5f}, {0.0f, 1.05f, 0.0f}, 0.0f};
inline constexpr BodyShape kFuelCanBody{BodyKind::Sensor, {0.6f, 0.8f, 0.45f}, {0.0f, 0.0f, 0.0f}, 0.0f};
inline constexpr float kLowFuelCanY = 1.0f;

// The arc of a coin run: each coin's share of the row's height and its place
// along the road in units of the run's half length, near to far.
struct ArcPoint {
  float height;
  float along;
};
inline constexpr std::array<ArcPoint, 9> kCoinArc{{
    {0.0f, -1.0f},
    {0.5f, -0.75f},
    {0.7f, -0.5f},
    {0.9f, -0.25f},
    {1.0f, 0.0f},
    {0.9f, 0.25f},
    {0.7f, 0.5f},
    {0.5f, 0.75f},
    {0.0f, 1.0f},
}};

}  // namespace hh
