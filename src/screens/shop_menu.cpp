/*
 * Runs the shop from three Track tables of member pointers, so that one updateRow and one buy
 * serve gas, magnet and rocket alike. A press on an upgrade goes to buy, which checks the level
 * and then the coins, charges the score, raises the level, starts the coin label's count and saves
 * the new level. totCoin and totDiamond are the shop's own copies of the saved totals, read at
 * start and at each enable, and the total labels are written from them.
 */
#include "screens/shop_menu.hpp"

#include <fmt/format.h>

#include "economy/saved_keys.hpp"
#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "screens/main_menu.hpp"

namespace hh {

namespace {
constexpr float kMessageShown = 1.0f;
constexpr float kCountingTime = 1.0f;
}  // namespace

// The values go by position, in the order of Track's fields. The first two are both pointers to
// Label members, so swapping them would still compile and put the price where the level belongs.
const ShopMenu::Track ShopMenu::kGas{&ShopMenu::gasLevel,
                                     &ShopMenu::gasValue,
                                     &PowerUpManager::getGasLevel,
                                     &PowerUpManager::gasMaxLevel,
                                     &PowerUpManager::getGasPrice,
                                     &PowerUpManager::increaseGasLevel,
                                     kGasLevelKey,
                                     "Your Gas Level is Full"};
const ShopMenu::Track ShopMenu::kMagnet{&ShopMenu::magnetLevel,
                                        &ShopMenu::magnetValue,
                                        &PowerUpManager::getMagnetLevel,
                                        &PowerUpManager::magnetMaxLevel,
                                        &PowerUpManager::getMagnetPrice,
                                        &PowerUpManager::increaseMagnetLevel,
                                        kMagnetLevelKey,
                                        "Your Magnet Level is Full"};
const ShopMenu::Track ShopMenu::kRocket{&ShopMenu::rocketLevel,
                                        &ShopMenu::rocketValue,
                                        &PowerUpManager::getRocketLevel,
                                        &PowerUpManager::rocketMaxLevel,
                                        &PowerUpManager::getRocketPrice,
                                        &PowerUpManager::increaseRocketLevel,
                                        kRocketLevelKey,
                                        "Your Rocket Level is Full"};

// The totals are read before the screen is written; otherwise the labels would show the zeros the
// fields begin with.
void ShopMenu::start() {
  CloseButton->onClick([this] { CloseButtonClicked(); });
  scene_.log().info("Shop");
  readTotals();
  UpdateShopScreen();
  gasUpgrade->onClick([this] { GasButtonClicked(); });
  magnetUpgrade->onClick([this] { MagnetButtonClicked(); });
  rocketUpgrade->onClick([this] { RocketButtonClicked(); });
  message.setActive(false);
}

// Each total passes its present value as the fallback for a key the store does not hold.
void ShopMenu::readTotals() {
  Store& store = scene_.store();
  totCoin = store.getInt(kTotalCoinKey, totCoin);
  totDiamond = store.getInt(kTotalDiamondsKey, totDiamond);
}

// Refreshes the two totals only. The upgrade rows are written by UpdateShopScreen, which the main
// menu calls just before this.
void ShopMenu::enable() {
  readTotals();
  UpdaateTotalCoin();
  UpdateTotalDiamonds();
  shopMenu->enabled = true;
}

void ShopMenu::UpdateShopScreen() {
  UpdaateTotalCoin();
  UpdateTotalDiamonds();
  UpdateGas();
  UpdateMagnet();
  UpdateRocket();
}

void ShopMenu::UpdaateTotalCoin() { totalCoin->text = std::to_string(totCoin); }
void ShopMenu::UpdateTotalDiamonds() { totalDiamonds->text = std::to_string(totDiamond); }
void ShopMenu::UpdateGas() { updateRow(kGas); }
void ShopMenu::UpdateMagnet() { updateRow(kMagnet); }
void ShopMenu::UpdateRocket() { updateRow(kRocket); }
void ShopMenu::GasButtonClicked() { buy(kGas); }
void ShopMenu::MagnetButtonClicked() { buy(kMagnet); }
void ShopMenu::RocketButtonClicked() { buy(kRocket); }

// Writes a track's level as "2/5" and, beside it, the price or MAX.
void ShopMenu::updateRow(const Track& track) {
  PowerUpManager& p = *powerUpManager;
  const int level = (p.*track.getLevel)();
  const int top = p.*track.maxLevel;
  (this->*track.level)->text = fmt::format("{}/{}", level, top);
  // The price is asked only below the top level.
  (this->*track.value)->text = level == top ? "MAX" : std::to_string((p.*track.price)());
}

void ShopMenu::buy(const Track& track) {
  PowerUpManager& p = *powerUpManager;
  const int level = (p.*track.getLevel)();
  const int top = p.*track.maxLevel;
  if (level == top) {
    showMessage(track.fullMessage);
    return;
  }
  // A level above the top is turned away without a message, and before a price is asked for it.
  if (level > top) return;
  // Taken before the raise below, since the price may depend on the level.
  const int price = (p.*track.price)();
  if (totCoin < price) {
    showMessage("You don't have enough Coins");
    return;
  }
  // With 500 coins and a price of 200, totCoin is 300 at once, so a second press is judged on 300
  // while the label is still counting down from 500.
  const int old = totCoin;
  score->consumeCoin(price);
  totCoin = old - price;
  (p.*track.raise)();
  scene_.startRoutine(UpdateCoin(old, totCoin));
  updateRow(track);
  // The level is read back after the raise, so the store gets what the manager now holds.
  scene_.store().setInt(track.key, (p.*track.getLevel)());
}

void ShopMenu::showMessage(const std::string& text) {
  msgtext->text = text;
  message.setActive(true);
  // Every message has its own timer; whichever runs out first hides the box.
  scene_.startRoutine(disableMessage(kMessageShown));
}

void ShopMenu::CloseButtonClicked() {
  scene_.log().info("Closing Shop");
  mainMenu->enable();
  disable();
}

Routine ShopMenu::UpdateCoin(int lc, int cc) {
  // The label runs one frame behind the elapsed time and lands on the
  // shop's current total, whatever other purchases did meanwhile.
  int shown = lc;
  for (RoutineClock clock(kCountingTime); clock.running(); co_await clock.nextFrame(scene_)) {
    totalCoin->text = std::to_string(shown);
    // Halfway through a count from 500 to 300 this gives 500 + 0.5 * -200 = 400; the cast drops
    // any fraction of a coin.
    shown = static_cast<int>(static_cast<float>(lc) + clock.fraction() * static_cast<float>(cc - lc));
  }
  UpdaateTotalCoin();
}

// Waits frame by frame until the time is up, then hides the box, whatever text it holds by then.
Routine ShopMenu::disableMessage(float duration) {
  for (RoutineClock clock(duration); clock.running();) co_await clock.nextFrame(scene_);
  message.setActive(false);
}

}  // namespace hh
