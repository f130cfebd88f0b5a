#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hh {

class GameScene;

// A player who presses anything at random, from a seed: touches in any phase
// (a move with no touch begun, coordinates huge, negative or far off the
// screen), several keys in one frame, taps on the buttons of the scene, and
// the run's own operations called at any moment. A tap acts only on a button
// a player could press then; half the taps go to one of those, the rest to
// any button, shown or not. During the tutorial it follows the arrows.
class MonkeyPlayer {
 public:
  MonkeyPlayer(GameScene& game, std::uint64_t seed);

  // Does this frame's mischief; call before the frame runs.
  void beforeFrame();

  std::int64_t actions() const { return actions_; }
  const std::vector<std::string>& buttons() const { return buttons_; }
  std::int64_t taps() const { return taps_; }
  // Taps that reached a button's handlers, in all and for each button.
  std::int64_t tapsActed() const { return tapsActed_; }
  std::int64_t tapsActed(std::size_t button) const { return acted_[button]; }

 private:
  bool chance(double p);
  float coordinate();
  void tap();
  void followArrows();

  GameScene& game_;
  std::mt19937_64 random_;
  // Every button in the scene, by name; a button added to the scene later is
  // clicked too.
  std::vector<std::string> buttons_;
  std::vector<std::int64_t> acted_;
  std::int64_t actions_ = 0;
  std::int64_t taps_ = 0;
  std::int64_t tapsActed_ = 0;
};

}  // namespace hh
