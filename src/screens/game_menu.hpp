#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/scene.hpp"
#include "powers/powers.hpp"

namespace hh {

class PowerUpManager;

// The in-run HUD. For now it keeps the running powers and their slots; the
// rest of the HUD (score and coin labels, gas meter, pause button and the
// continue offer) is still to be built, and those operations do nothing yet.
class GameMenu : public Component {
 public:
  explicit GameMenu(Scene& scene) : scene_(scene) {}

  PowerUpManager* powerUpManager = nullptr;
  GameObject power1, power2, power3;
  Image* p1Image = nullptr;
  Image* p2Image = nullptr;
  Slider* p1Slider = nullptr;
  Slider* p2Slider = nullptr;
  Sprite magnetSprite{"magnet"};
  Sprite rocketSprite{"rocket"};

  void start() override;
  void frame() override;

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

  // Not built yet.
  void enable() {}
  void disable() {}
  void updateScore(int /*score*/) {}
  void updateCoins(int /*coins*/) {}
  void enableContinueBox() {}

 private:
  void showSlot(int index, GameObject slot, Image* image, Slider* slider);
  Scene& scene_;
  std::vector<Powers> powers;
};

}  // namespace hh
