#include "players/soak_invariants.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <unistd.h>
#include <vector>

#include "economy/saved_keys.hpp"
#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "run/road.hpp"
#include "scene/game_scene.hpp"
#include "screens/game_menu.hpp"

namespace hh {

namespace {

constexpr float kLaneSlack = 0.05f;
// A fast fall may end a sliver inside the road, until the next physics step
// has pushed the car back out; falling through shows far lower.
constexpr float kRoadSlack = 0.1f;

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

std::vector<ObjectId> diamondIds(const GameManager& gm) {
  std::vector<ObjectId> ids;
  for (const GameObject& d : gm.diamonds) ids.push_back(d.id());
  return ids;
}

std::vector<ObjectId> coinIds(const GameManager& gm) {
  std::vector<ObjectId> ids;
  for (const GameManager::CoinRow& row : gm.coins)
    for (const GameObject& c : row) ids.push_back(c.id());
  return ids;
}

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

SoakInvariants::SoakInvariants(GameScene& game, Store& store)
    : game_(game),
      store_(store),
      owed_(game.score().getTotalCoin()),
      last_(prices()),
      lastDiamonds_(game.score().getTotalDiamonds()) {
  gone(diamondsOnRoad_, diamondIds(game.gameManager()));
  gone(coinsOnRoad_, coinIds(game.gameManager()));
}

int SoakInvariants::gone(std::vector<ObjectId>& ids, const std::vector<ObjectId>& now) const {
  int count = 0;
  for (const ObjectId id : ids) count += game_.scene().object(id).missing() ? 1 : 0;
  ids = now;
  return count;
}

SoakInvariants::Prices SoakInvariants::prices() const {
  PowerUpManager& p = game_.powerUpManager();
  return {{p.getGasLevel(), p.getMagnetLevel(), p.getRocketLevel()},
          {p.getGasPrice(), p.getMagnetPrice(), p.getRocketPrice()},
          game_.gameMenu().continuePrice()};
}

// Spending is read off the game as a player would see it: a level that went
// up cost what the shop asked for it, and a continue price that doubled was
// paid at the old price.
std::optional<Breach> SoakInvariants::ledger() {
  Score& score = game_.score();
  const Prices now = prices();
  spent_ = 0;
  for (std::size_t t = 0; t < now.levels.size(); ++t) {
    const int bought = now.levels[t] - last_.levels[t];
    if (bought <= 0) continue;
    spent_ += static_cast<long long>(bought) * last_.price[t];
    levelsBought_ += bought;
  }
  const bool doubled = last_.continuePrice > 0 && now.continuePrice != last_.continuePrice &&
                       now.continuePrice == GameMenu::nextContinuePrice(last_.continuePrice);
  const int paid = doubled ? last_.continuePrice : 0;
  if (paid > 0) ++continuesPaid_;

  // Diamonds gone from the road since the last frame, collected or passed.
  const int taken = gone(diamondsOnRoad_, diamondIds(game_.gameManager()));
  const int collected = score.getTotalDiamonds() - lastDiamonds_ + paid;
  const bool holds = collected >= 0 && collected <= taken;
  std::optional<Breach> broken =
      check("the saved totals equal to what was earned and spent", holds,
            holds ? std::string()
                  : fmt::format("diamond total {} after {}: {} paid for a continue, {} diamonds left the road",
                                score.getTotalDiamonds(), lastDiamonds_, paid, taken));
  last_ = now;
  lastDiamonds_ = score.getTotalDiamonds();
  return broken;
}

// Coins earned are read off the run's own count, which starts again at 0
// with each run. A coin taken in the frame in which a new run starts counts
// in the total but no more in the run, so then the total may run ahead of
// the count by as many coins as left the road. A count at 0 may just have
// started again.
std::optional<Breach> SoakInvariants::coinLedger() {
  Score& score = game_.score();
  const int runCoins = score.getCurrentCoin();
  const bool runStarted = runCoins < lastRunCoins_ || runCoins == 0;
  const int counted = runCoins < lastRunCoins_ ? runCoins : runCoins - lastRunCoins_;
  lastRunCoins_ = runCoins;
  const int taken = gone(coinsOnRoad_, coinIds(game_.gameManager()));
  owed_ = std::min<long long>(owed_ + counted - spent_, INT32_MAX);
  const long long ahead = score.getTotalCoin() - owed_;
  const bool holds = store_.getInt(kTotalCoinKey, 0) == score.getTotalCoin() && ahead >= 0 &&
                     ahead <= (runStarted ? taken : 0);
  earned_ += counted + (holds ? ahead : 0);
  std::optional<Breach> broken =
      check("the saved totals equal to what was earned and spent", holds,
            holds ? std::string()
                  : fmt::format("saved coin total {}, the game's {}, earned and spent {}", store_.getInt(kTotalCoinKey, 0),
                                score.getTotalCoin(), owed_));
  if (holds) owed_ = score.getTotalCoin();
  return broken;
}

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
  rule("gas within 0..100", score.gasVal() >= 0 && score.gasVal() <= Score::FULLGAS,
       [&] { return fmt::format("gas {}", score.gasVal()); });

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
  const bool manoeuvring = !gm.manoeuvreDone() || game_.scene().routineCount(GameManager::kLaneChanges) > 0 ||
                           game_.scene().routineCount(GameManager::kManoeuvres) > 0;
  const bool steady = !manoeuvring && !wasManoeuvring_;
  wasManoeuvring_ = manoeuvring;
  if (gm.gameStarted() && !gm.collided() && steady) {
    const glm::vec3 car = gm.carObj.position();
    const float lineX = carLaneX(gm.laneState());
    rule("the car within 0.05 of its lane line", std::abs(car.x - lineX) <= kLaneSlack,
         [&] { return fmt::format("car x {} in lane {} (line at {})", car.x, gm.laneState(), lineX); });
    rule("the car on or above the road", car.y >= gm.resetPosition().y - kRoadSlack,
         [&] { return fmt::format("car y {}, road at {}", car.y, gm.resetPosition().y); });
  }

  if (std::optional<Breach> diamonds = ledger(); !broken) broken = diamonds;
  if (std::optional<Breach> coins = coinLedger(); !broken) broken = coins;
  rule("the saved totals equal to what was earned and spent",
       store_.getInt(kTotalDiamondsKey, 0) == score.getTotalDiamonds(), [&] {
         return fmt::format("saved diamond total {}, the game's {}", store_.getInt(kTotalDiamondsKey, 0),
                            score.getTotalDiamonds());
       });
  rule("the saved levels equal to the game's",
       store_.getInt(kGasLevelKey, 1) == powers.getGasLevel() && store_.getInt(kMagnetLevelKey, 1) == powers.getMagnetLevel() &&
           store_.getInt(kRocketLevelKey, 1) == powers.getRocketLevel(),
       [&] {
         return fmt::format("saved {}/{}/{}, the game's {}/{}/{}", store_.getInt(kGasLevelKey, 1),
                            store_.getInt(kMagnetLevelKey, 1), store_.getInt(kRocketLevelKey, 1), powers.getGasLevel(),
                            powers.getMagnetLevel(), powers.getRocketLevel());
       });
  return broken;
}

std::int64_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace hh
