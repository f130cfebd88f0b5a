/*
 * Checks one frame of the running game against a fixed list of rules and reports the first one
 * broken. afterFrame passes its rules through check, which counts them and builds the Breach;
 * listFault and rowsFault put the state of the world lists into words, an empty text meaning no
 * fault. Some rules depend on what earlier calls remembered, such as the manoeuvre flag and the
 * run's coins, so afterFrame has to be called once after every frame, in order.
 */
#include "app/soak_invariants.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <unistd.h>
#include <vector>

#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "run/road.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {

constexpr float kLaneSlack = 0.05f;
// A hard push down sinks the car into the road for a frame or two, until the
// physics step has pushed it back out; falling through shows far lower.
constexpr float kRoadSlack = 0.25f;

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(glm::quat q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

// Names the first object of the list that is gone, or that is nearer than
// the one before it (an older one), or gives empty.
std::string listFault(const char* name, const std::vector<GameObject>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].missing()) return fmt::format("{}[{}] is destroyed", name, i);
    if (i > 0 && list[i].position().z < list[i - 1].position().z)
      return fmt::format("{}[{}] at z {} is nearer than the older {}[{}] at z {}", name, i, list[i].position().z, name,
                         i - 1, list[i - 1].position().z);
  }
  return {};
}

// Looks at a row's objects before reading positions, so slot 0 of this row and of the one before
// are known to be live when their z is compared. Unlike in listFault an equal z is a fault: two
// rows at 40 fail, while two diamonds at 40 pass.
std::string rowsFault(const GameManager& gm) {
  for (std::size_t i = 0; i < gm.bots.size(); ++i) {
    const GameManager::BotRow& row = gm.bots[i];
    for (std::size_t slot = 0; slot < row.size(); ++slot) {
      // Slot 0 always holds an object; the others may hold none.
      const bool set = slot == 0 || row[slot].id() != ObjectId{};
      if (set && row[slot].missing()) return fmt::format("bots[{}][{}] is destroyed", i, slot);
    }
    if (i > 0 && !(row[0].position().z > gm.bots[i - 1][0].position().z))
      return fmt::format("bots[{}] at z {} is not beyond the older bots[{}]", i, row[0].position().z, i - 1);
  }
  for (std::size_t i = 0; i < gm.coins.size(); ++i)
    for (std::size_t c = 0; c < gm.coins[i].size(); ++c)
      if (gm.coins[i][c].missing()) return fmt::format("coins[{}][{}] is destroyed", i, c);
  return {};
}

}  // namespace

// The coin total at this moment is the base of the ledger. From here on a purchase has to be told
// to spent before the next afterFrame, or the coin rule breaks.
SoakInvariants::SoakInvariants(GameScene& game, Store& store)
    : game_(game), store_(store), startCoins_(game.score().getTotalCoin()) {}

std::optional<Breach> SoakInvariants::check(const char* invariant, bool holds, const std::string& detail) {
  ++checks_;
  if (holds) return std::nullopt;
  return Breach{invariant, detail};
}

std::optional<Breach> SoakInvariants::afterFrame() {
  GameManager& gm = game_.gameManager();
  Score& score = game_.score();
  PowerUpManager& powers = game_.powerUpManager();
  std::optional<Breach> broken;
  // Once a rule has failed the later ones are neither counted nor reported, so the first breach is
  // kept. The detail is a callable run only on failure, which saves formatting text on every good
  // frame.
  auto rule = [&](const char* invariant, bool holds, auto&& detail) {
    if (!broken) broken = check(invariant, holds, holds ? std::string() : std::string(detail()));
  };

  rule("at most 5 bot rows", gm.bots.size() <= kMostRows, [&] { return fmt::format("{} rows", gm.bots.size()); });
  const std::string rows = rowsFault(gm);
  rule("every list oldest first and free of destroyed objects", rows.empty(), [&] { return rows; });
  for (const auto& [name, list] : {std::pair<const char*, const std::vector<GameObject>*>{"gasCanArray", &gm.gasCanArray},
                                   {"diamonds", &gm.diamonds},
                                   {"magnets", &gm.magnets},
                                   {"rockets", &gm.rockets}}) {
    const std::string fault = listFault(name, *list);
    rule("every list oldest first and free of destroyed objects", fault.empty(), [&] { return fault; });
  }
  rule("at most one magnet and one rocket pickup", gm.magnets.size() <= 1 && gm.rockets.size() <= 1,
       [&] { return fmt::format("{} magnets, {} rockets", gm.magnets.size(), gm.rockets.size()); });
  rule("gas within 0..100", score.gasVal() >= 0 && score.gasVal() <= 100,
       [&] { return fmt::format("gas {}", score.gasVal()); });

  // Holds the first bad object or value found, and being empty doubles as the sign that there is
  // none. Infinities are refused as well as NaN.
  std::string notFinite;
  game_.scene().forEachObject([&](GameObject o) {
    if (notFinite.empty() && (!finite(o.position()) || !finite(o.rotation())))
      notFinite = fmt::format("object \"{}\" at ({}, {}, {})", o.name(), o.position().x, o.position().y, o.position().z);
  });
  if (notFinite.empty() && !(std::isfinite(gm.currentSpeed()) && std::isfinite(gm.speedTime())))
    notFinite = fmt::format("speed {} after {} s", gm.currentSpeed(), gm.speedTime());
  rule("no NaN anywhere", notFinite.empty(), [&] { return notFinite; });

  // The rocket's lift-off moves the car without holding the manoeuvre lock.
  // A manoeuvre that took its last step in this frame has put the car where
  // it ends, which the next frame's steps may still correct.
  const bool manoeuvring = !gm.manoeuvreDone() || game_.scene().routineCount(GameManager::kManoeuvres) > 0;
  // Needs two quiet frames in a row: if frame 100 is the last with a manoeuvre, 101 is still
  // skipped and 102 is the first judged.
  const bool steady = !manoeuvring && !wasManoeuvring_;
  // Updated on every call, outside the condition below, so the flag is right whenever the car
  // rules apply again.
  wasManoeuvring_ = manoeuvring;
  if (gm.gameStarted() && !gm.collided() && steady) {
    const glm::vec3 car = gm.carObj.position();
    const float lineX = carLaneX(gm.laneState());
    rule("the car within 0.05 of its lane line", std::abs(car.x - lineX) <= kLaneSlack,
         [&] { return fmt::format("car x {} in lane {} (line at {})", car.x, gm.laneState(), lineX); });
    // The height of the reset position serves as road level: with it at 0 the car may sink to
    // -0.25.
    rule("the car on or above the road", car.y >= gm.resetPosition().y - kRoadSlack,
         [&] { return fmt::format("car y {}, road at {}", car.y, gm.resetPosition().y); });
  }

  // Coins earned are read off the run's own count, which starts again at 0
  // with each run.
  const int runCoins = score.getCurrentCoin();
  // With 12 coins after the last frame and 15 now, 3 are added. A count that drops, say from 15 to
  // 2, means a new run, so the whole 2 are added.
  earned_ += runCoins >= lastRunCoins_ ? runCoins - lastRunCoins_ : runCoins;
  lastRunCoins_ = runCoins;
  // Summed in long long so it cannot overflow, then capped at the largest 32-bit value: the rule
  // expects a total to stop there, not to wrap.
  const long long ledger = std::min<long long>(startCoins_ + earned_ - spent_, INT32_MAX);
  rule("the saved totals equal to what was earned and spent",
       store_.getInt("totalCoin", 0) == score.getTotalCoin() && score.getTotalCoin() == ledger, [&] {
         return fmt::format("saved coin total {}, the game's {}, earned and spent {}", store_.getInt("totalCoin", 0),
                            score.getTotalCoin(), ledger);
       });
  rule("the saved totals equal to what was earned and spent",
       store_.getInt("totalDiamonds", 0) == score.getTotalDiamonds(), [&] {
         return fmt::format("saved diamond total {}, the game's {}", store_.getInt("totalDiamonds", 0),
                            score.getTotalDiamonds());
       });
  // The default of 1 makes a level that was never saved count as level 1.
  rule("the saved levels equal to the game's",
       store_.getInt("gasLevel", 1) == powers.getGasLevel() && store_.getInt("magnetLevel", 1) == powers.getMagnetLevel() &&
           store_.getInt("rocketLevel", 1) == powers.getRocketLevel(),
       [&] {
         return fmt::format("saved {}/{}/{}, the game's {}/{}/{}", store_.getInt("gasLevel", 1),
                            store_.getInt("magnetLevel", 1), store_.getInt("rocketLevel", 1), powers.getGasLevel(),
                            powers.getMagnetLevel(), powers.getRocketLevel());
       });
  return broken;
}

// The second number in /proc/self/statm is the resident size in pages, hence the page size factor:
// 2560 pages of 4096 bytes are 10485760. If the file cannot be opened both numbers stay 0, and so
// does the result.
std::int64_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace hh
