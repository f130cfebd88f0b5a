#pragma once
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "platform/scene.hpp"
#include "powers/powers.hpp"

namespace hh {

class Score;
class GameManager;
class PauseMenu;
class Tutorial;
class PowerUpManager;
class AnalyticsManager;

// The in-run HUD: score, the run's coins, the gas meter, the running powers,
// the pause button, the tutorial's arrows and closing message, and the
// continue offer after a crash. Its frame step runs whether it is shown or not.
class GameMenu : public Component {
 public:
  // Room for the magnet and the rocket running together, taken up front so
  // that picking up a power in a run allocates nothing.
  explicit GameMenu(Scene& scene) : scene_(scene) { powers.reserve(2); }

  Canvas* gameMenu = nullptr;
  Score* score = nullptr;
  GameManager* gameManager = nullptr;
  PauseMenu* pauseMenu = nullptr;
  Tutorial* tutorial = nullptr;
  PowerUpManager* powerUpManager = nullptr;
  AnalyticsManager* analytics = nullptr;

  Button* pauseButton = nullptr;
  Label* scoreText = nullptr;
  Label* coinText = nullptr;
  Slider* gasMeter = nullptr;
  Image* leftArrow = nullptr;
  Image* rightArrow = nullptr;
  Image* upArrow = nullptr;
  Label* yourock = nullptr;
  GameObject continueBox;
  Button* continueButton = nullptr;
  Slider* continueSlider = nullptr;
  Label* diamondValue = nullptr;
  Label* totalDiamonds = nullptr;
  GameObject nodiamond;

  GameObject power1, power2, power3;
  Image* p1Image = nullptr;
  Image* p2Image = nullptr;
  Slider* p1Slider = nullptr;
  Slider* p2Slider = nullptr;
  Sprite magnetSprite{"magnet"};
  Sprite rocketSprite{"rocket"};

  void start() override;
  void frame() override;

  void enable() { gameMenu->enabled = true; }
  void disable() { gameMenu->enabled = false; }
  void updateScore(int score);
  void updateCoins(int coins);
  void enablePause() { setPause(true); }
  void disablePause() { setPause(false); }
  void PauseButtonClicked();

  void showArrow(int i);
  void hideArrow();
  void updateAnimator(GameObject arrow, int clipno);
  void showYouRock();

  void enableContinueBox();
  // Closes a running offer where it stands, with no game over and the price
  // kept: an offer belongs to its run, and a run left or begun anew ends it.
  void disableContinueBox();
  void ContinueButtonClicked();
  void resetDiamond();

  void showPower(const std::string& name, float time);
  void ActivePower(int pno);
  void ActivePower1();
  void ActivePower2();
  void checkPowers();
  void resetAllPowers();
  void resetAllPowerUps();
  const std::vector<Powers>& livePowers() const { return powers; }
  // In how many frames the named power goes off, if it runs now: only the
  // oldest power is timed out, so the one behind it goes no sooner than the
  // frame after.
  std::optional<int> framesUntilOff(std::string_view name, float frameTime) const;

  float offerTimer() const { return continueValue; }
  int continuePrice() const { return diamond; }
  // The price of the continue after one paid at `price`: twice as much, up
  // to the largest whole number, so that no number of continues wraps it
  // round to a price that pays the player.
  static int nextContinuePrice(int price) { return price > INT_MAX / 2 ? INT_MAX : price * 2; }
  // The animation controller that plays an arrow's clips, on a child of the arrow.
  Animator* arrowAnimator(const Image* arrow) const;

 private:
  void setPause(bool on);
  void continueOfferStep();
  Routine disableMessage(float duration);
  Routine closeYouRock(float time);
  void showSlot(int index, GameObject slot, Image* image, Slider* slider);

  Scene& scene_;
  std::vector<Powers> powers;
  float continueValue = 2.0f;
  float contSliderDecrease = 0.01f;
  int diamond = 1;
};

}  // namespace hh
