#pragma once

namespace hh {

class GameManager;

// Halts a run while the player is away from the window (focus lost,
// minimised, sent to the background), the way the pause button halts it.
// There is no pause screen yet to resume from, so the run the window halted
// goes on when the player is back; one halted some other way stays halted.
class AwayPause {
 public:
  explicit AwayPause(GameManager& gm) : gm_(gm) {}
  void left();
  void returned();

 private:
  GameManager& gm_;
  bool haltedRun_ = false;
};

}  // namespace hh
