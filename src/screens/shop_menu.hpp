#pragma once
#include <string>
#include <string_view>

#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "platform/scene.hpp"

namespace hh {

class PowerUpManager;
class Score;
class MainMenu;

// The shop: upgrades of the gas, magnet and rocket tracks bought with coins,
// the saved totals, and a short message for a purchase it refuses.
class ShopMenu : public Component {
 public:
  explicit ShopMenu(Scene& scene) : scene_(scene) {}

  PowerUpManager* powerUpManager = nullptr;
  Score* score = nullptr;
  Button* CloseButton = nullptr;
  MainMenu* mainMenu = nullptr;
  Canvas* shopMenu = nullptr;
  Label* totalCoin = nullptr;
  Label* totalDiamonds = nullptr;
  Button* gasUpgrade = nullptr;
  Button* magnetUpgrade = nullptr;
  Button* rocketUpgrade = nullptr;
  Label* gasLevel = nullptr;
  Label* magnetLevel = nullptr;
  Label* rocketLevel = nullptr;
  Label* gasValue = nullptr;
  Label* magnetValue = nullptr;
  Label* rocketValue = nullptr;
  GameObject message;
  Label* msgtext = nullptr;

  void start() override;

  // Re-reads the saved totals at every opening, runs included.
  void enable();
  void disable() { shopMenu->enabled = false; }
  void UpdateShopScreen();
  void UpdaateTotalCoin();
  void UpdateTotalDiamonds();
  void UpdateGas();
  void UpdateMagnet();
  void UpdateRocket();

  void GasButtonClicked();
  void MagnetButtonClicked();
  void RocketButtonClicked();
  void CloseButtonClicked();

  // The coin total a purchase is judged on; the coin label may still be
  // counting towards it.
  int coinTotal() const { return totCoin; }

 private:
  // What tells the three tracks apart; the rules are the same for each.
  struct Track {
    Label* ShopMenu::*level;
    Label* ShopMenu::*value;
    int (PowerUpManager::*getLevel)() const;
    int PowerUpManager::*maxLevel;
    int (PowerUpManager::*price)();
    void (PowerUpManager::*raise)();
    std::string_view key;
    const char* fullMessage;
  };
  static const Track kGas, kMagnet, kRocket;

  void readTotals();
  void updateRow(const Track& track);
  void buy(const Track& track);
  void showMessage(const std::string& text);
  Routine UpdateCoin(int lc, int cc);
  Routine disableMessage(float duration);

  Scene& scene_;
  int totCoin = 0;
  int totDiamond = 0;
};

}  // namespace hh
