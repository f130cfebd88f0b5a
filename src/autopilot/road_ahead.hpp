#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "autopilot/game_view.hpp"
#include "platform/frame_time.hpp"
#include "platform/routine.hpp"
#include "run/car_tuning.hpp"

namespace hh::autopilot {

// How much room, in z, the car is given around traffic during what it does:
// a lane change and a jump from the centre lane count the traffic as longer
// than it is, to be safe.
enum Reach : std::uint8_t { kOnLine = 0, kLaneChange = 1, kCentreJump = 2 };
inline constexpr int kReaches = 3;

// A lane's bit in a mask of lanes; lanes are -1, 0, 1.
constexpr std::uint8_t laneBit(int lane) { return static_cast<std::uint8_t>(1u << (lane + 1)); }
inline constexpr std::uint8_t kAllLanes = 0b111;

// Something worth touching: which lane, in which frame ahead it passes the
// car, how high it floats, and what taking it is worth.
struct Pickup {
  int frame = 0;
  int lane = 0;
  float low = 0.0f;
  float high = 0.0f;
  double worth = 0.0;
  bool fuel = false;
  bool rocket = false;
};

// The car as it is before the coming frame.
struct CarNow {
  int lane = 0;
  // Where its body is across the road and how fast it slides there: a hard
  // landing can leave it sliding, and nothing but the road's grip stops it.
  float x = 0.0f;
  float vx = 0.0f;
  float y = 0.0f;
  float vy = 0.0f;
  bool grounded = true;
  bool jumpReady = true;
  // Frames ahead through which the rocket still holds the car up (0: none),
  // and how many of them it is still climbing to its height.
  int rocketFrames = 0;
  int rocketClimbFrames = 0;
};

// The road ahead as the car will meet it, frame by frame (frame 1 is the
// coming one), if nothing new appears: where traffic blocks each lane,
// what pickups pass, and when the tank runs dry.
struct RoadAhead {
  int frames = 0;           // frames looked at
  int manoeuvreFrames = RoutineClock::frames(kManoeuvreTime, kFrameTime);  // a lane change, or the climb of a jump
  float frameTime = kFrameTime;
  // blocked[f][reach]: the lanes whose traffic meets the car's length,
  // stretched by that reach, at the end of frame f.
  std::vector<std::array<std::uint8_t, kReaches>> blocked;
  // pickups sorted by frame; firstPickup[f] indexes the first one of frame f.
  std::vector<Pickup> pickups;
  std::vector<int> firstPickup;
  int fuelOutFrame = 1 << 20;  // the frame the tank runs dry in, unless refilled
};

// Sorts the pickups by frame and indexes the first one of every frame.
void indexPickups(RoadAhead& road);

// Reads the scene: the traffic rows, every pickup, the speed schedule and
// the tank. Keeps its tables from read to read, so that reading allocates
// nothing once they have grown to the busiest road seen.
class RoadReader {
 public:
  // Makes room ahead for the fullest road's pickups.
  RoadReader();
  // The road `frames` frames ahead, good until the next read.
  const RoadAhead& read(const GameView& game, int frames);

 private:
  std::vector<float> moved_;  // how far the world has come by the end of each frame ahead
  RoadAhead road_;
};

CarNow readCar(const GameView& game);

}  // namespace hh::autopilot
