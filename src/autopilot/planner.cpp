#include "autopilot/planner.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "autopilot/judged_states.hpp"

#include "platform/math.hpp"
#include "platform/physics.hpp"
#include "run/car_tuning.hpp"
#include "run/road.hpp"

namespace hh::autopilot {

namespace {

// The game's car, as the physics moves it.
constexpr float kRoadFriction = 5.0f;  // how fast a sliding car stops on the road
constexpr float kJumpCloseSpeed = kJumpClose / kCarMass;
constexpr float kPushDownSpeed = kPushDown / kCarMass;
constexpr float kCarHeight = 2.0f * kCarHalfExtents.y;
constexpr float kCarHalfWidth = kCarHalfExtents.x;
constexpr float kTrafficTop = kTrafficBody.center.y + kTrafficBody.halfExtents.y;
constexpr float kLandedBelow = 1.0f;  // a new jump is taken once the car is lower
// Kept between the car's bottom and a roof it passes over, and between its
// side and a car in the next lane.
constexpr float kHeadroom = 0.15f;
constexpr float kSideRoom = 0.2f;
// Heights of the jump's climb are trusted to this much.
constexpr float kClimbSlack = 0.05f;
// A jump or rocket climb from nearer the road's middle than this is planned
// as if the car could be over any lane until it tops out: a cautious model
// that played no worse than trusting its straight climb.
constexpr float kSureArcX = 3.0f;
// How near a pickup's line the car must ride to take it.
constexpr float kTakeReach = 1.5f;
// A push down only helps a car that is still falling slowly.
constexpr float kPushedFall = -30.0f;
// A jump is only tried with something to clear or take in its lane by this
// many frames after its top, or in a lane beside by this many.
constexpr int kOwnLaneReach = 12;
constexpr int kNextLaneReach = 24;

// A plan judges some hundreds of states near traffic, a thousand or two
// where it is thick; this many at most keeps the slowest plan under a
// millisecond or so.
constexpr std::size_t kMostStates = 4096;

// What ways cost, so that doing nothing wins a tie and a jump is no whim.
constexpr double kJumpCost = 4.0;
constexpr double kLaneChangeCost = 1.5;
constexpr double kPushCost = 0.5;
// A way that ends where merely going on would crash soon after is worth
// less than most pickups.
constexpr double kTrapCost = 2e4;
constexpr int kTrapFrames = 20;
constexpr double kCrash = -1e9;
constexpr double kCrashLater = 1e6;  // per frame the crash comes later

struct State {
  int t = 1;  // the frame whose keys are decided
  int lane = 0;
  float x = 0.0f;
  float vx = 0.0f;
  float y = 0.0f;
  float vy = 0.0f;
  bool ready = true;  // a jump pressed now is taken
  int airTurns = 0;   // lane changes still allowed in the air before waiting
  bool fuelled = false;
  bool flying = false;  // a rocket was taken on the way: nothing can hit it
};

// What a way has brought so far: the worth it gathered, less its costs,
// and, once it has crashed, the frame of the crash.
struct Outcome {
  double gain = 0.0;
  int crashFrame = 0;
};

// Nothing near and nothing to take: the car just drives on.
bool quiet(const RoadAhead& road, const CarNow& car) {
  if (car.rocketFrames > 0 || !car.grounded || car.vx != 0.0f || !road.pickups.empty()) return false;
  for (const auto& frame : road.blocked)
    if (frame[kCentreJump] != 0) return false;
  return true;
}

bool grounded(const State& s) { return s.y <= 0.0f && s.vy <= 0.0f; }

// The lines of the car's lanes, -1, 0 and 1, looked up rather than worked
// out in every frame the search plays.
constexpr std::array<float, 3> kLaneLines{carLaneX(-1), carLaneX(0), carLaneX(1)};
float lineOf(int lane) { return kLaneLines[static_cast<std::size_t>(lane + 1)]; }

// The lanes a car whose middle spans [left, right] comes near.
std::uint8_t lanesBetween(float left, float right) {
  std::uint8_t lanes = 0;
  for (int lane = -1; lane <= 1; ++lane) {
    const float line = carLaneX(lane);
    if (left - 2.0f * kCarHalfWidth - kSideRoom < line && right + 2.0f * kCarHalfWidth + kSideRoom > line)
      lanes |= laneBit(lane);
  }
  return lanes;
}

// Where the car is in a frame, for the traffic to meet.
struct Footprint {
  std::uint8_t lanes;
  Reach reach;
  float low;
};

}  // namespace

struct Planner::Tables {
  std::array<std::vector<int>, 3> reasons;
  std::array<std::vector<int>, 3> blockedAhead;
  std::vector<float> climb;
  JudgedStates memo;
};

namespace {

class Search {
 public:
  Search(const RoadAhead& road, const CarNow& car, int horizon, Planner::Tables& tables)
      : road_(road),
        car_(car),
        frames_(road.frames),
        manoeuvreFrames_(road.manoeuvreFrames),
        fuelOutFrame_(road.fuelOutFrame),
        rocketFrames_(car.rocketFrames),
        rocketClimbFrames_(car.rocketClimbFrames),
        blocked_(road.blocked),
        firstPickup_(road.firstPickup),
        pickups_(road.pickups),
        horizon_(horizon),
        dt_(road.frameTime),
        substeps_(std::max(1, static_cast<int>(std::lround(road.frameTime / kPhysicsSubstep)))),
        h_(road.frameTime / static_cast<float>(substeps_)),
        substepFall_(kGravity * h_),
        frameFall_(kGravity * dt_),
        frameSlowing_(kRoadFriction * dt_),
        reasons_(tables.reasons),
        blockedAhead_(tables.blockedAhead),
        climb_(tables.climb),
        memo_(tables.memo) {
    memo_.forget();
    countReasons();
    findBlockedAhead();
    // The climb from an outer lane's line on the road, the one the game
    // does most.
    const glm::vec3 from{carLaneX(1), 0.0f, 0.0f};
    climb_.clear();
    for (int j = 1; j <= road.manoeuvreFrames; ++j)
      climb_.push_back(slerpVector(from, from + glm::vec3{0.0f, kJumpRise, 0.0f}, fraction(j)).y);
  }

  Plan best() {
    State root;
    root.lane = car_.lane;
    root.x = car_.x;
    root.vx = car_.vx;
    root.y = car_.grounded ? 0.0f : std::max(0.0f, car_.y);
    root.vy = car_.grounded ? 0.0f : car_.vy;
    root.ready = car_.jumpReady;
    root.airTurns = 1;
    const State flown = stepped(root);
    Move chosen = Move::None;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (Move m : {Move::None, Move::Left, Move::Right, Move::Jump, Move::Down}) {
      if (!allowed(m, root)) continue;
      const double v = follow(m, root, flown);
      if (v > bestValue) {
        bestValue = v;
        chosen = m;
      }
    }
    return {chosen, chosen == Move::None ? framesWaiting(root) : 0};
  }

 private:
  // Things to jump over or for in each lane, frame by frame, counted up.
  void countReasons() {
    for (int lane = -1; lane <= 1; ++lane) {
      std::vector<int>& count = reasons_[static_cast<std::size_t>(lane + 1)];
      count.assign(static_cast<std::size_t>(road_.frames) + 2, 0);
      for (int f = 1; f <= road_.frames; ++f) {
        bool reason = (road_.blocked[static_cast<std::size_t>(f)][kOnLine] & laneBit(lane)) != 0;
        for (int i = firstPickup(f); i < firstPickup(f + 1); ++i) {
          const Pickup& p = road_.pickups[static_cast<std::size_t>(i)];
          reason = reason || (p.lane == lane && p.low > kTrafficTop);
        }
        count[static_cast<std::size_t>(f) + 1] = count[static_cast<std::size_t>(f)] + (reason ? 1 : 0);
      }
    }
  }

  // For each lane, the first frame from each frame on in which traffic
  // meets a car on its line there.
  void findBlockedAhead() {
    for (int lane = -1; lane <= 1; ++lane) {
      std::vector<int>& next = blockedAhead_[static_cast<std::size_t>(lane + 1)];
      next.assign(static_cast<std::size_t>(road_.frames) + 2, road_.frames + 1);
      for (int f = road_.frames; f >= 1; --f)
        next[static_cast<std::size_t>(f)] = (road_.blocked[static_cast<std::size_t>(f)][kOnLine] & laneBit(lane)) != 0
                                                 ? f
                                                 : next[static_cast<std::size_t>(f) + 1];
    }
  }

  int firstPickup(int f) const { return firstPickup_[static_cast<std::size_t>(f)]; }
  bool rocketOn(int f) const { return f <= rocketFrames_; }
  bool rocketClimbing(int f) const { return rocketOn(f) && f < rocketClimbFrames_; }
  // How far up the climb is in the j-th frame of a jump: the first frame
  // still shows the start.
  float fraction(int j) const { return std::min(1.0f, static_cast<float>(j - 1) * dt_ / kManoeuvreTime); }

  bool reasonIn(int lane, int first, int last) const {
    last = std::min(last, frames_);
    const std::vector<int>& count = reasons_[static_cast<std::size_t>(lane + 1)];
    return first <= last && count[static_cast<std::size_t>(last) + 1] > count[static_cast<std::size_t>(first)];
  }

  // A jump clears or takes what its lane holds while the car is up, or what
  // a lane beside holds once the car could be over it.
  bool worthJumping(const State& s) const {
    const int top = s.t + manoeuvreFrames_;
    if (reasonIn(s.lane, s.t + 1, top + kOwnLaneReach)) return true;
    for (int lane : {s.lane - 1, s.lane + 1})
      if (lane >= -1 && lane <= 1 && reasonIn(lane, top, top + kNextLaneReach)) return true;
    return false;
  }

  // Choices come finely at first and coarser further ahead; in the air,
  // where only the push down and a lane change at the top are left, at once
  // coarser.
  int waitFrames(const State& s) const {
    if (s.t <= 4) return 1;
    if (!grounded(s)) return s.t <= 40 ? 3 : 5;
    return s.t <= 16 ? 2 : s.t <= 40 ? 3 : 4;
  }

  bool allowed(Move m, const State& s) const {
    switch (m) {
      case Move::None:
        return true;
      case Move::Left:
      case Move::Right: {
        const int to = s.lane + (m == Move::Left ? -1 : 1);
        if (to < -1 || to > 1) return false;
        return grounded(s) || rocketOn(s.t) || s.airTurns > 0;
      }
      case Move::Jump:
        return s.ready && !rocketOn(s.t) && s.y < kLandedBelow && worthJumping(s);
      case Move::Down:
        return !rocketOn(s.t) && !grounded(s) && s.vy > kPushedFall && s.y > 0.3f;
    }
    return false;
  }

  // The state comes by reference: copying it into the call's arguments field
  // by field and reading it back whole stalls every call of the search.
  // Every way from a state starts with the same physics step, taken once
  // for them all: `flown` is the state after it.
  double follow(Move m, const State& from, const State& flown) {
    State s = flown;
    Outcome out;
    if (!perform(m, from, s, out)) return kCrash + kCrashLater * out.crashFrame;
    return out.gain + value(s);
  }

  double value(const State& s) {
    if (s.flying) return 0.0;
    const std::uint64_t key = keyOf(s);
    if (const Judged* known = memo_.find(key)) return known->value;
    Judged best{-std::numeric_limits<double>::infinity(), Move::None};
    // Past the horizon, or once the plan has judged as many states as it
    // may, a state is judged by where it leaves the car.
    if (s.t > horizon_ || memo_.size() >= kMostStates) {
      best.value = ending(s);
    } else {
      const State flown = stepped(s);
      for (Move m : {Move::None, Move::Left, Move::Right, Move::Jump, Move::Down}) {
        if (!allowed(m, s)) continue;
        const double v = follow(m, s, flown);
        if (v > best.value) best = {v, m};
      }
    }
    memo_.add(key, best);
    return best.value;
  }

  // Frames the best way waits, from the root, before its next move.
  int framesWaiting(State s) {
    while (s.t <= horizon_) {
      Outcome out;
      const State before = s;
      s = stepped(before);
      if (!perform(Move::None, before, s, out) || s.flying) break;
      const Judged* next = memo_.find(keyOf(s));
      if (!next || next->move != Move::None) break;
    }
    return s.t - 1;
  }

  static std::uint64_t keyOf(const State& s) {
    // The step of v nearest below, plus the offset, held to 0..1023. The
    // bounds are tested on the scaled value itself (an out of range or NaN
    // one gives a bound), and the floor of what is left is its truncation,
    // less one below zero: cheaper than rounding down in floating point.
    const auto q = [](float v, float scale, int offset) {
      const float w = v * scale + 0.5f;
      if (!(w >= static_cast<float>(-offset))) return std::uint64_t{0};
      if (w >= static_cast<float>(1024 - offset)) return std::uint64_t{1023};
      const int down = static_cast<int>(w);
      const int steps = (w < static_cast<float>(down) ? down - 1 : down) + offset;
      return static_cast<std::uint64_t>(steps);
    };
    return static_cast<std::uint64_t>(s.t) | static_cast<std::uint64_t>(s.lane + 1) << 8 | q(s.y, 32.0f, 0) << 10 |
           q(-s.vy, 8.0f, 64) << 20 | static_cast<std::uint64_t>(s.ready) << 30 |
           static_cast<std::uint64_t>(s.airTurns) << 31 | static_cast<std::uint64_t>(s.fuelled) << 33 |
           q(s.x, 20.0f, 512) << 34 | q(s.vx, 8.0f, 512) << 44;
  }

  // Past the horizon: a way that leaves the car where going on as it is
  // would crash soon is worth little.
  double ending(State s) {
    if (grounded(s) && !rocketOn(s.t) && s.vx == 0.0f && s.x == lineOf(s.lane)) {
      const int from = std::min(s.t, frames_ + 1);
      const int blocked = blockedAhead_[static_cast<std::size_t>(s.lane + 1)][static_cast<std::size_t>(from)];
      return blocked < s.t + kTrapFrames && blocked <= frames_ ? -kTrapCost : 0.0;
    }
    for (int f = s.t; f < s.t + kTrapFrames && f <= frames_; ++f) {
      fly(s, f);
      if (hits(f, resting(s, f))) return -kTrapCost;
    }
    return 0.0;
  }

  // One frame of the car's body moving freely: held up by the rocket,
  // sliding to a stop on the road, or falling and drifting.
  void fly(State& s, int f) const {
    if (f > rocketFrames_ && s.y == 0.0f && s.vy == 0.0f && s.vx == 0.0f) return;  // resting on the road
    if (rocketOn(f)) {
      if (f >= rocketClimbFrames_) s.y = kRocketHeight;
      return;
    }
    if (grounded(s)) {
      s.y = 0.0f;
      s.vy = 0.0f;
      const float slowed = std::max(0.0f, std::abs(s.vx) - frameSlowing_);
      s.vx = std::copysign(slowed, s.vx);
      s.x += s.vx * dt_;
      return;
    }
    s.x += s.vx * dt_;
    for (int i = 0; i < substeps_; ++i) {
      s.vy -= substepFall_;
      s.y += s.vy * h_;
      if (s.y <= 0.0f) {
        s.y = 0.0f;
        s.vy = 0.0f;
      }
    }
  }

  bool hits(int f, const Footprint& where) const {
    if (f > frames_ || where.low >= kTrafficTop + kHeadroom) return false;
    return (blocked_[static_cast<std::size_t>(f)][where.reach] & where.lanes) != 0;
  }

  // Where the car is while no manoeuvre runs: where its body has got to,
  // or anywhere while the rocket lifts it from near the road's middle.
  Footprint resting(const State& s, int f) const {
    if (rocketClimbing(f) && std::abs(s.x) < kSureArcX) return {kAllLanes, kCentreJump, s.y};
    return {s.x == lineOf(s.lane) ? laneBit(s.lane) : lanesBetween(s.x, s.x), kOnLine, s.y};
  }

  // The checks every frame of a way makes: traffic and the tank.
  bool survives(int f, const Footprint& where, const State& s, Outcome& out) const {
    if (s.flying) return true;
    if (hits(f, where) || (f >= fuelOutFrame_ && !s.fuelled)) {
      out.crashFrame = f;
      return false;
    }
    return true;
  }

  // What the car takes in frame f at height y. A rocket lifts the car along
  // the same arc as a jump, and only once it is up is the car out of reach;
  // false when that climb meets traffic.
  bool take(int f, const State& at, float y, State& s, Outcome& out) const {
    if (f > frames_ || s.flying) return true;
    for (int i = firstPickup(f); i < firstPickup(f + 1); ++i) {
      const Pickup& p = pickups_[static_cast<std::size_t>(i)];
      if (std::abs(at.x - lineOf(p.lane)) > kTakeReach || y + kCarHeight <= p.low || y >= p.high) continue;
      if (p.fuel && s.fuelled) continue;
      out.gain += p.worth;
      s.fuelled = s.fuelled || p.fuel;
      if (p.rocket) {
        if (!rocketClimb(f, at.x, y, out)) return false;
        s.flying = true;
      }
    }
    return true;
  }

  bool rocketClimb(int f, float x, float y0, Outcome& out) const {
    if (y0 >= kTrafficTop + kHeadroom) return true;
    const bool sure = std::abs(x) >= kSureArcX;
    for (int j = 1; j <= manoeuvreFrames_; ++j) {
      const float low = sure && y0 == 0.0f ? climb_[static_cast<std::size_t>(j) - 1] - kClimbSlack : y0;
      const Footprint where = sure ? Footprint{lanesBetween(x, x), kOnLine, low} : Footprint{kAllLanes, kCentreJump, y0};
      if (hits(f + j, where)) {
        out.crashFrame = f + j;
        return false;
      }
    }
    return true;
  }

  void settle(State& s, int f) const {
    if (!rocketOn(f) && s.y < kLandedBelow) s.ready = true;
  }

  // The state once its frame's physics step is taken.
  State stepped(const State& before) const {
    State s = before;
    fly(s, s.t);
    return s;
  }

  // A move from `before`, on s: the same state with its frame's physics
  // step taken.
  bool perform(Move m, const State& before, State& s, Outcome& out) {
    switch (m) {
      case Move::None:
        return wait(before, s, waitFrames(before), out);
      case Move::Down:
        return pushDown(s, out);
      case Move::Left:
        return changeLane(s, -1, out);
      case Move::Right:
        return changeLane(s, 1, out);
      case Move::Jump:
        return jump(s, out);
    }
    return false;
  }

  // One frame in which no manoeuvre runs.
  bool drift(State& s, Outcome& out) const {
    fly(s, s.t);
    return ride(s, out);
  }

  // The rest of a frame whose physics step is taken: what the car takes
  // and meets.
  bool ride(State& s, Outcome& out) const {
    if (!take(s.t, s, s.y, s, out) || !survives(s.t, resting(s, s.t), s, out)) return false;
    settle(s, s.t);
    ++s.t;
    return true;
  }

  // Waiting ends early where the car comes down: the next choice is then
  // there as soon as the game takes it.
  bool wait(const State& before, State& s, int frames, Outcome& out) const {
    const bool airborne = !grounded(before);
    const bool high = before.y >= kLandedBelow;
    if (airborne) s.airTurns = 0;
    if (!ride(s, out)) return false;
    for (int i = 1; i < frames; ++i) {
      if ((high && s.y < kLandedBelow) || (airborne && grounded(s))) break;
      if (!drift(s, out)) return false;
    }
    return true;
  }

  // The push takes effect after the frame's own step; the car then drops
  // to the road, and the next choice comes once it is down.
  bool pushDown(State& s, Outcome& out) const {
    out.gain -= kPushCost;
    s.airTurns = 0;
    s.vy -= kPushDownSpeed;
    if (!ride(s, out)) return false;
    for (int i = 0; i < 30 && !grounded(s); ++i)
      if (!drift(s, out)) return false;
    return true;
  }

  // The game writes the car's place along the way from where it is to the
  // lane's line, keeping its height, while gravity goes on adding to its
  // fall; the car takes up everything between throughout. Its body keeps
  // whatever sideways speed it had.
  bool changeLane(State& s, int dir, Outcome& out) const {
    out.gain -= kLaneChangeCost;
    // The frame's physics step came before the keys were read.
    const bool onRoad = grounded(s);
    const int to = s.lane + dir;
    const float line = lineOf(to);
    const Footprint where{lanesBetween(std::min(s.x, line), std::max(s.x, line)),
                          s.y < kLandedBelow ? kLaneChange : kOnLine, s.y};
    for (int j = 1; j <= manoeuvreFrames_; ++j, ++s.t) {
      if (j > 1 && !onRoad && !rocketOn(s.t)) s.vy -= frameFall_;
      if (!survives(s.t, where, s, out)) return false;
    }
    s.lane = to;
    s.x = line;
    if (onRoad) s.vy = 0.0f;
    s.airTurns = onRoad ? 0 : std::max(0, s.airTurns - 1);
    return true;
  }

  // The climb: written heights along the game's arc about the road's
  // middle. Near the middle the car counts, to be safe, as low and spread
  // over every lane until it is at the top.
  bool jump(State& s, Outcome& out) const {
    out.gain -= kJumpCost;
    const float y0 = s.y;
    const bool sure = std::abs(s.x) >= kSureArcX;
    const bool onLine = s.x == lineOf(s.lane) && y0 == 0.0f;
    const glm::vec3 from{s.x, y0, 0.0f};
    const glm::vec3 top = from + glm::vec3{0.0f, kJumpRise, 0.0f};
    const int frames = manoeuvreFrames_;
    for (int j = 1; j <= frames; ++j, ++s.t) {
      if (j > 1) s.vy -= frameFall_;
      Footprint where{lanesBetween(s.x, s.x), kOnLine, top.y};
      if (j < frames && !sure) {
        where = {kAllLanes, kCentreJump, y0};
      } else if (j < frames) {
        const glm::vec3 at = onLine ? glm::vec3{s.x, climb_[static_cast<std::size_t>(j) - 1], 0.0f}
                                    : slerpVector(from, top, fraction(j));
        where = {lanesBetween(std::min(s.x, at.x), std::max(s.x, at.x)), kOnLine, at.y - kClimbSlack};
      }
      if ((sure || j == frames) && !take(s.t, s, where.low, s, out)) return false;
      if (!survives(s.t, where, s, out)) return false;
    }
    s.y = top.y;
    s.vy -= kJumpCloseSpeed;
    s.ready = false;
    s.airTurns = 1;
    return true;
  }

  const RoadAhead& road_;
  const CarNow& car_;
  // What every frame the search plays reads of the road and the car, kept
  // at hand rather than reached through them.
  const int frames_;
  const int manoeuvreFrames_;
  const int fuelOutFrame_;
  const int rocketFrames_;
  const int rocketClimbFrames_;
  const std::span<const std::array<std::uint8_t, kReaches>> blocked_;
  const std::span<const int> firstPickup_;
  const std::span<const Pickup> pickups_;
  const int horizon_;
  const float dt_;
  const int substeps_;
  const float h_;
  // What gravity adds to the fall in a substep and in a frame, and what the
  // road takes off a slide in a frame.
  const float substepFall_;
  const float frameFall_;
  const float frameSlowing_;
  std::array<std::vector<int>, 3>& reasons_;
  std::array<std::vector<int>, 3>& blockedAhead_;
  std::vector<float>& climb_;
  JudgedStates& memo_;
};

}  // namespace

Planner::Planner() : tables_(std::make_unique<Tables>()) {}
Planner::~Planner() = default;

Plan Planner::plan(const RoadAhead& road, const CarNow& car, int horizon) {
  if (quiet(road, car)) return {Move::None, horizon};
  return Search(road, car, horizon, *tables_).best();
}

}  // namespace hh::autopilot
