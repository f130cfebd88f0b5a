#pragma once
#include <array>

#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

class GameMenu;

// The scripted first run: the lane patterns of its first rows, the gesture
// each step waits for, and where along the road the arrow shows and the
// world waits. It answers the run core's questions; the run core acts.
class Tutorial : public Component {
 public:
  static constexpr int MAXTUTBOT = 15;
  static constexpr int kSteps = 16;

  explicit Tutorial(Scene& scene) : scene_(scene) {}

  GameMenu* gameMenu = nullptr;
  // The row of bots the current step is about; the run core lowers it as
  // rows leave the front of the list.
  int checkBot = 0;

  void start() override;

  bool isTutorial() const { return tutorialEnabled; }
  int getTutorialBot();
  float getBotDistance() const { return botDistance[static_cast<std::size_t>(tutorialState)]; }
  float getBotArrowDistance() const { return botArrowDistance[static_cast<std::size_t>(tutorialState)]; }
  int getSwipeDirection() const { return tutorialDirection[static_cast<std::size_t>(tutorialState)]; }
  int getArrowClipNo() const { return arrowClipNo[static_cast<std::size_t>(tutorialState)]; }
  void showArrows();
  void nextStep();
  void resetTutorial();

  int state() const { return tutorialState; }
  int botCount() const { return tutorialBotCount; }

 private:
  Scene& scene_;
  bool tutorialEnabled = true;
  const std::array<int, MAXTUTBOT> tutorialBotRow{2, 0, 1, 0, 2, 6, 0, 4, 7, 0, 3, 0, 0, 0, 0};
  int tutorialBotCount = 0;
  // Per step: 0 left, 1 right, 2 up, -1 no gesture (a skip step).
  const std::array<int, kSteps> tutorialDirection{0, -1, 1, -1, 1, 0, 0, -1, 1, 1, 2, -1, 0, -1, -1, -1};
  const std::array<int, kSteps> arrowClipNo{0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 2, 0, 1, 0, 0, 0};
  const std::array<int, kSteps> checkBotIncrease{1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1};
  const std::array<float, kSteps> botDistance{20, 0, 20, 0, 20, 40, 20, 0, 40, 20, 20, 0, 20, 0, 0, 0};
  const std::array<float, kSteps> botArrowDistance{50, 0, 50, 0, 50, 50, 30, 0, 50, 30, 50, 0, 50, 0, 0, 0};
  int tutorialState = 0;
  int tutint = 0;
};

}  // namespace hh
