#pragma once
#include <cstdint>
#include <optional>
#include <string>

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
  // Coins a purchase took from the total, for checkers that buy.
  void spent(int coins) { spent_ += coins; }

  std::int64_t checks() const { return checks_; }
  std::int64_t coinsEarned() const { return earned_; }

 private:
  std::optional<Breach> check(const char* invariant, bool holds, const std::string& detail = {});

  GameScene& game_;
  Store& store_;
  long long startCoins_ = 0;
  long long earned_ = 0;
  long long spent_ = 0;
  int lastRunCoins_ = 0;
  bool wasManoeuvring_ = false;
  std::int64_t checks_ = 0;
};

// The memory this process holds, in bytes, for the soak's samples.
std::int64_t residentBytes();

}  // namespace hh
