#pragma once
#include <memory>

#include "autopilot/road_ahead.hpp"

namespace hh::autopilot {

// What the autopilot does in the coming frame.
enum class Move { None, Left, Right, Jump, Down };

// The coming frame's move and, when that is to do nothing, for how many
// frames the chosen way goes on doing nothing, if the road brings nothing new.
struct Plan {
  Move move = Move::None;
  int idleFrames = 0;
};

// Picks the coming frame's move: tries the ways the car can go over the next
// `horizon` frames (lane changes, jumps, pushes down, waiting), with the
// game's own timings and a little room to spare, and takes the first step of
// the way that keeps clear of traffic and gathers the most (fuel first when
// the tank needs it). When no way keeps clear, it takes the one that crashes
// latest. Costly only while something is near: quiet road is cheap to judge.
// Its tables are kept from plan to plan, so that planning allocates nothing
// once they have grown to the busiest road seen.
class Planner {
 public:
  Planner();
  ~Planner();
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  Plan plan(const RoadAhead& road, const CarNow& car, int horizon);

  // What is kept between plans.
  struct Tables;

 private:
  std::unique_ptr<Tables> tables_;
};

}  // namespace hh::autopilot
