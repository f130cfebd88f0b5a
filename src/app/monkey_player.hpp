#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hh {

class GameScene;

// A player who presses anything at random, from a seed: touches in any phase
// (a move with no touch begun, coordinates huge, negative or far off the
// screen), several keys in one frame, clicks on every button of the scene by
// name, and the run's own operations called at any moment.
class MonkeyPlayer {
 public:
  MonkeyPlayer(GameScene& game, std::uint64_t seed);

  // Does this frame's mischief; call before the frame runs.
  void beforeFrame();

  std::int64_t actions() const { return actions_; }
  const std::vector<std::string>& buttons() const { return buttons_; }

 private:
  bool chance(double p);
  float coordinate();

  GameScene& game_;
  std::mt19937_64 random_;
  // Every button in the scene, by name; a button added to the scene later is
  // clicked too.
  std::vector<std::string> buttons_;
  std::int64_t actions_ = 0;
};

}  // namespace hh
