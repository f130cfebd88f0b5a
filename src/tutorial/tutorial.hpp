#pragma once

namespace hh {

// The scripted first run has not been written yet: this tutorial reports that
// no tutorial is running, so every run is a normal run.
class Tutorial {
 public:
  int checkBot = 0;

  bool isTutorial() const { return false; }
  int getTutorialBot() { return -1; }
  float getBotDistance() const { return 0.0f; }
  float getBotArrowDistance() const { return 0.0f; }
  int getSwipeDirection() const { return -1; }
  int getArrowClipNo() const { return 0; }
  void showArrows() {}
  void nextStep() {}
  void resetTutorial() {}
};

}  // namespace hh
