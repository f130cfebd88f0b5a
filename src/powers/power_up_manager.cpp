#include "powers/power_up_manager.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "collectibles/coin_manager.hpp"
#include "economy/saved_keys.hpp"
#include "economy/saved_range.hpp"
#include "run/game_manager.hpp"
#include "run/road.hpp"
#include "screens/game_menu.hpp"

namespace hh {

namespace {

// A saved level above the top (from an older game with more levels, or a
// lowered top) comes back down to the top, and the store learns it too.
void clampToTop(Store& store, std::string_view key, int& level, int topLevel) {
  if (level <= topLevel) return;
  level = topLevel;
  store.setInt(key, level);
}

// The table entry for a level. The game never saves a level below 1, so one
// can only come from a damaged preferences file; it reads as level 1 rather
// than before the table. The price tables have no entry for the top level
// (a full upgrade has nothing left to buy), so a level past a table's end
// reads its last entry.
template <class T, std::size_t N>
T entryFor(const std::array<T, N>& table, int level) {
  const int index = std::clamp(level, 1, static_cast<int>(N)) - 1;
  return table[static_cast<std::size_t>(index)];
}

void raise(Store& store, std::string_view key, int& level, int topLevel) {
  level = std::min(level + 1, topLevel);
  store.setInt(key, level);
}

}  // namespace

void PowerUpManager::start() {
  magnet.setActive(false);
  carRocketPower.setActive(false);
  carMagnet.setActive(false);
  carRocket.setActive(false);

  // A level below 1 reads as 1, so that a purchase raises it from there.
  SavedRange levels(scene_.store());
  gasLevel = levels.read(kGasLevelKey, gasLevel, 1, std::max(gasMaxLevel, 1));
  magnetLevel = levels.read(kMagnetLevelKey, magnetLevel, 1, std::max(magnetMaxLevel, 1));
  rocketLevel = levels.read(kRocketLevelKey, rocketLevel, 1, std::max(rocketMaxLevel, 1));
  levels.report(scene_.log(), "Saved levels");
}

int PowerUpManager::getGasPower() {
  clampToTop(scene_.store(), kGasLevelKey, gasLevel, gasMaxLevel);
  return entryFor(gasScore, gasLevel);
}

int PowerUpManager::getGasPrice() {
  clampToTop(scene_.store(), kGasLevelKey, gasLevel, gasMaxLevel);
  return entryFor(gasLevelPrice, gasLevel);
}

int PowerUpManager::getMagnetPrice() {
  clampToTop(scene_.store(), kMagnetLevelKey, magnetLevel, magnetMaxLevel);
  return entryFor(magnetLevelPrice, magnetLevel);
}

int PowerUpManager::getRocketPrice() {
  clampToTop(scene_.store(), kRocketLevelKey, rocketLevel, rocketMaxLevel);
  return entryFor(rocketLevelPrice, rocketLevel);
}

void PowerUpManager::increaseGasLevel() { raise(scene_.store(), kGasLevelKey, gasLevel, gasMaxLevel); }
void PowerUpManager::increaseMagnetLevel() { raise(scene_.store(), kMagnetLevelKey, magnetLevel, magnetMaxLevel); }
void PowerUpManager::increaseRocketLevel() { raise(scene_.store(), kRocketLevelKey, rocketLevel, rocketMaxLevel); }

void PowerUpManager::enableCarMagnet() { carMagnet.setActive(true); }
void PowerUpManager::disableCarMagnet() { carMagnet.setActive(false); }
void PowerUpManager::enableCarRocket() { carRocket.setActive(true); }
void PowerUpManager::disableCarRocket() { carRocket.setActive(false); }

void PowerUpManager::EnablePowerMagnet() {
  enableCarMagnet();
  gameMenu->showPower("Magnet", entryFor(magnetTime, magnetLevel));
}

void PowerUpManager::EnablePowerRocket() {
  enableCarRocket();
  gameMenu->showPower("Rocket", getRocketTime());
}

float PowerUpManager::getRocketTime() const { return entryFor(rocketTime, rocketLevel); }

void PowerUpManager::disablePower(const std::string& name) {
  if (name == "Magnet") {
    disableCarMagnet();
    gameManager->disableMagnet();
  } else if (name == "Rocket") {
    disableCarRocket();
    gameManager->disableRocket();
  }
}

GameObject PowerUpManager::getMagnet(int carPattern, int lane) {
  const int h = coinManager->coinOrientation(carPattern, lane);
  return CreateMagnet(laneX(lane), h == 1 ? kRaisedHeight : 0.0f, kSpawnZ);
}

GameObject PowerUpManager::getRocket(int carPattern, int lane) {
  const int h = coinManager->coinOrientation(carPattern, lane);
  return CreateRocket(laneX(lane), h == 1 ? kRaisedHeight : 0.0f, kSpawnZ);
}

GameObject PowerUpManager::CreateMagnet(float x, float y, float z) {
  return scene_.spawn(magnet, {x, y, z}, "Magnet");
}

GameObject PowerUpManager::CreateRocket(float x, float y, float z) {
  return scene_.spawn(carRocketPower, {x, y, z}, "Rocket");
}

}  // namespace hh
