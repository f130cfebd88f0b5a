#include "powers/power_up_manager.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <string_view>

#include "collectibles/coin_manager.hpp"
#include "run/game_manager.hpp"
#include "run/road.hpp"
#include "screens/game_menu.hpp"

namespace hh {

namespace {

constexpr std::string_view kGasKey = "gasLevel";
constexpr std::string_view kMagnetKey = "magnetLevel";
constexpr std::string_view kRocketKey = "rocketLevel";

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

// A saved level below 1 can only come from a damaged or edited file. It reads
// as level 1, and the file learns it, so that a purchase raises it from 1.
// Returns how the level was read, for the launch's one line about it.
std::string clampToRange(Store& store, std::string_view key, int& level, int topLevel) {
  if (level >= 1 && level <= topLevel) return {};
  const int saved = level;
  level = std::clamp(level, 1, std::max(topLevel, 1));
  store.setInt(key, level);
  return fmt::format("{} {} as {}", key, saved, level);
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

  Store& store = scene_.store();
  gasLevel = store.getInt(kGasKey, gasLevel);
  magnetLevel = store.getInt(kMagnetKey, magnetLevel);
  rocketLevel = store.getInt(kRocketKey, rocketLevel);
  std::string outOfRange;
  for (const std::string& read : {clampToRange(store, kGasKey, gasLevel, gasMaxLevel),
                                  clampToRange(store, kMagnetKey, magnetLevel, magnetMaxLevel),
                                  clampToRange(store, kRocketKey, rocketLevel, rocketMaxLevel)}) {
    if (!read.empty()) outOfRange += (outOfRange.empty() ? "" : ", ") + read;
  }
  if (!outOfRange.empty()) scene_.log().info("Saved levels out of range, read as the nearest allowed: " + outOfRange);
}

int PowerUpManager::getGasPower() {
  clampToTop(scene_.store(), kGasKey, gasLevel, gasMaxLevel);
  return entryFor(gasScore, gasLevel);
}

int PowerUpManager::getGasPrice() {
  clampToTop(scene_.store(), kGasKey, gasLevel, gasMaxLevel);
  return entryFor(gasLevelPrice, gasLevel);
}

int PowerUpManager::getMagnetPrice() {
  clampToTop(scene_.store(), kMagnetKey, magnetLevel, magnetMaxLevel);
  return entryFor(magnetLevelPrice, magnetLevel);
}

int PowerUpManager::getRocketPrice() {
  clampToTop(scene_.store(), kRocketKey, rocketLevel, rocketMaxLevel);
  return entryFor(rocketLevelPrice, rocketLevel);
}

void PowerUpManager::increaseGasLevel() { raise(scene_.store(), kGasKey, gasLevel, gasMaxLevel); }
void PowerUpManager::increaseMagnetLevel() { raise(scene_.store(), kMagnetKey, magnetLevel, magnetMaxLevel); }
void PowerUpManager::increaseRocketLevel() { raise(scene_.store(), kRocketKey, rocketLevel, rocketMaxLevel); }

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
