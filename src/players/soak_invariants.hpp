#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/object_id.hpp"

namespace hh {

class GameScene;
class Store;

// A rule of the running game that the soak and the monkey check after
// every frame.
struct Breach {
  std::string invariant;
  std::string detail;
};

// The rules, checked against the real scene after each frame:
//   at most 5 bot rows; every world list oldest first and holding no
//   destroyed object; at most one magnet and one rocket pickup on the road;
//   gas within 0..100; no NaN or infinity in any object's pose, the speed or
//   the score; while a run goes on and no manoeuvre runs, the car within 0.05
//   of its lane line and on or above the road; the saved totals and levels
//   equal to the game's own, and the coin total equal to what the runs earned
//   less what was spent.
// Coin rows are checked for live objects but not for order: the magnet pulls
// their coins towards the car, out of the order they came in.
class SoakInvariants {
 public:
  // Call after the scene has started; reads the totals it starts from.
  SoakInvariants(GameScene& game, Store& store);

  // The first rule broken by the frame just run, if any.
  std::optional<Breach> afterFrame();

  std::int64_t checks() const { return checks_; }
  std::int64_t coinsEarned() const { return earned_; }
  // Levels bought in the shop and continues paid, as seen from frame to frame.
  std::int64_t levelsBought() const { return levelsBought_; }
  std::int64_t continuesPaid() const { return continuesPaid_; }

 private:
  // What the shop and the continue offer would charge next.
  struct Prices {
    std::array<int, 3> levels{};
    std::array<int, 3> price{};
    int continuePrice = 0;
  };
  Prices prices() const;
  std::optional<Breach> check(const char* invariant, bool holds, const std::string& detail = {});
  std::optional<Breach> ledger();
  std::optional<Breach> coinLedger();
  // How many of `ids` are gone now; each list is then taken afresh.
  int gone(std::vector<ObjectId>& ids, const std::vector<ObjectId>& now) const;

  GameScene& game_;
  Store& store_;
  long long owed_ = 0;  // the coin total that what was earned and spent leaves
  long long earned_ = 0;
  long long spent_ = 0;  // in the frame just run
  int lastRunCoins_ = 0;
  std::vector<ObjectId> coinsOnRoad_;
  Prices last_;
  int lastDiamonds_ = 0;
  std::vector<ObjectId> diamondsOnRoad_;
  std::int64_t levelsBought_ = 0;
  std::int64_t continuesPaid_ = 0;
  bool wasManoeuvring_ = false;
  std::int64_t checks_ = 0;
};

// The memory this process holds, in bytes, for the soak's samples.
std::int64_t residentBytes();

}  // namespace hh
