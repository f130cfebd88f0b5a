#pragma once

namespace hh {

// Sound effects and music are not wired yet: every request is silent.
class SoundManager {
 public:
  void playJumpSound() {}
  void playSwipeSound() {}
  void playCarCrashSound() {}
  void playCollectSound() {}
  void playBackGroundSound() {}
};

}  // namespace hh
