#include "screens/game_menu.hpp"

#include <algorithm>

#include "powers/power_up_manager.hpp"

namespace hh {

void GameMenu::showPower(const std::string& name, float time) {
  // Picking up a power that is already running refills it to its full time.
  auto running = std::find_if(powers.begin(), powers.end(), [&](const Powers& p) { return p.getName() == name; });
  if (running != powers.end()) {
    running->resetPower();
    return;
  }
  Powers p;
  p.startPower(name, time);
  powers.push_back(std::move(p));
  ActivePower(static_cast<int>(powers.size()) - 1);
}

void GameMenu::ActivePower(int pno) {
  if (pno == 0) ActivePower1();
  if (pno == 1) ActivePower2();
}

void GameMenu::ActivePower1() { showSlot(0, power1, p1Image, p1Slider); }
void GameMenu::ActivePower2() { showSlot(1, power2, p2Image, p2Slider); }

void GameMenu::showSlot(int index, GameObject slot, Image* image, Slider* slider) {
  if (static_cast<std::size_t>(index) >= powers.size()) return;
  const std::string& name = powers[static_cast<std::size_t>(index)].getName();
  if (name == "Magnet") image->sprite = magnetSprite;
  if (name == "Rocket") image->sprite = rocketSprite;
  slider->set(1.0f);
  slot.setActive(true);
}

void GameMenu::checkPowers() {
  if (powers.empty()) return;
  // Only the oldest power is looked at: one that ends sooner behind it stays
  // on until it reaches the front.
  if (powers.front().getRemainingValue() * 100.0f > 0.0f) return;
  const std::string name = powers.front().getName();
  powerUpManager->disablePower(name);
  powers.erase(powers.begin());
  resetAllPowerUps();
  for (std::size_t i = 0; i < powers.size(); ++i) ActivePower(static_cast<int>(i));
}

void GameMenu::resetAllPowers() {
  while (!powers.empty()) {
    const std::string name = powers.front().getName();
    powerUpManager->disablePower(name);
    powers.erase(powers.begin());
  }
  resetAllPowerUps();
}

void GameMenu::resetAllPowerUps() {
  power1.setActive(false);
  power2.setActive(false);
  power3.setActive(false);
}

}  // namespace hh
