/*
 * Carries traffic, coins and pickups towards the car, and destroys them once they have passed or
 * the road is cleared. New entries are appended to the lists, so the oldest stand in front and the
 * removal methods test the front entry alone. moveWorld stops moving things at botCarRestPos, the
 * same line at which the removal methods take them away. Each object destroyed here also leaves
 * its list, so that later loops do not meet its handle.
 */
#include <glm/geometric.hpp>

#include "platform/math.hpp"
#include "run/game_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
constexpr float kMagnetPull = 5.0f;

template <class List>
void destroyFront(Scene& scene, List& list) {
  if (list.empty()) return;
  scene.destroy(list.front());
  list.erase(list.begin());
}
}  // namespace

// Travel is frame time times speed times kTravelPerSpeed, towards negative z: at speed 10 a frame
// of 0.02 s moves an object by 0.8.
void GameManager::moveOneFrame(GameObject o) {
  if (o.missing()) return;
  const glm::vec3 p = o.position();
  o.setPosition({p.x, p.y, p.z + scene_.frameTime() * speed * -kTravelPerSpeed});
}

void GameManager::moveWorld() {
  // The first slot can speak for a whole traffic row because CreateBotRow fills it in each
  // pattern, with a car or, on an empty row, with a placeholder at the spawn distance.
  auto ahead = [this](GameObject o) { return o.position().z > botCarRestPos; };
  for (BotRow& row : bots) {
    // The whole row stops once its first slot has passed.
    if (!ahead(row[0])) continue;
    MoveBotCar(row[0]);
    MoveBotCar(row[1]);
    MoveBotCar(row[2]);
  }
  for (GameObject can : gasCanArray)
    if (ahead(can)) MoveGas(can);
  for (CoinRow& row : coins)
    for (GameObject c : row)
      if (ahead(c)) MoveCoins(c);
  for (GameObject d : diamonds)
    if (ahead(d)) MoveDiamond(d);
  for (GameObject m : magnets)
    if (ahead(m)) MovePower(m);
  for (GameObject r : rockets)
    if (ahead(r)) MovePower(r);
}

// The list must not be empty; both callers check that first.
void GameManager::destroyFrontRow() {
  for (GameObject o : bots.front()) scene_.destroy(o);
  bots.erase(bots.begin());
  // Keeps the tutorial's row index on the same row.
  if (tutorial->checkBot > 0) --tutorial->checkBot;
}

// Takes at most one entry from each list per call. A coin row waits for its last coin, while a
// traffic row goes by its first slot.
void GameManager::removePassedRows() {
  if (!bots.empty() && bots.front()[0].position().z <= botCarRestPos) destroyFrontRow();
  if (!gasCanArray.empty() && gasCanArray.front().position().z <= botCarRestPos) deleteGasCan();
  if (!coins.empty() && coins.front().back().position().z <= botCarRestPos) deleteCoinRow();
}

void GameManager::removePassedPickups() {
  if (!diamonds.empty() && diamonds.front().position().z <= botCarRestPos) deleteDiamond();
  if (!magnets.empty() && magnets.front().position().z <= botCarRestPos) deleteMagnet();
  if (!rockets.empty() && rockets.front().position().z <= botCarRestPos) deleteRocket();
}

// Rows go through destroyFrontRow so that the tutorial's index is counted down with them: with
// five rows and checkBot at 2, it ends at 0.
void GameManager::clearWorld() {
  while (!bots.empty()) destroyFrontRow();
  while (!gasCanArray.empty()) deleteGasCan();
  deleteCoins();
  while (!diamonds.empty()) deleteDiamond();
  while (!magnets.empty()) deleteMagnet();
  while (!rockets.empty()) deleteRocket();
}

// Travel is done by setting positions, so any velocity a body has picked up would come on top of
// it.
void GameManager::holdStill(GameObject o) {
  o.body().setVelocity({0, 0, 0});
  o.body().setAngularVelocity({0, 0, 0});
}

void GameManager::stableCoin() {
  for (const CoinRow& row : coins)
    for (GameObject c : row) holdStill(c);
}
void GameManager::stableDiamond() {
  for (GameObject d : diamonds) holdStill(d);
}
void GameManager::stableGas() {
  for (GameObject g : gasCanArray) holdStill(g);
}
void GameManager::stableMagnet() {
  for (GameObject m : magnets) holdStill(m);
}
void GameManager::stableRocket() {
  for (GameObject r : rockets) holdStill(r);
}

void GameManager::deleteGasCan() { destroyFront(scene_, gasCanArray); }
void GameManager::deleteDiamond() { destroyFront(scene_, diamonds); }
void GameManager::deleteMagnet() { destroyFront(scene_, magnets); }
void GameManager::deleteRocket() { destroyFront(scene_, rockets); }

void GameManager::deleteCoinRow() {
  if (coins.empty()) return;
  for (GameObject c : coins.front()) scene_.destroy(c);
  coins.erase(coins.begin());
}

void GameManager::deleteCoins() {
  while (!coins.empty()) deleteCoinRow();
}

// Removes the first coin found with this name and does nothing if there is none.
void GameManager::deleteCoin(const std::string& name) {
  for (auto row = coins.begin(); row != coins.end(); ++row) {
    auto hit = std::find_if(row->begin(), row->end(), [&](GameObject c) { return c.name() == name; });
    if (hit == row->end()) continue;
    scene_.destroy(*hit);
    row->erase(hit);
    // An emptied row leaves the list, since removePassedRows reads the last coin of the front row.
    // Erasing invalidates the loop's iterator, so the method returns right after.
    if (row->empty()) coins.erase(row);
    return;
  }
}

// The pull grows as a coin comes nearer and is zero at maxDistMagnet. If that were 20, a coin 10
// away would move 10 * 0.02 * 5 = 1 unit in a frame of 0.02 s.
void GameManager::CoinMagnet() {
  const glm::vec3 target = carObj.position();
  const float dt = scene_.frameTime();
  for (const CoinRow& row : coins) {
    for (GameObject c : row) {
      const glm::vec3 p = c.position();
      const float d = glm::distance(target, p);
      if (d >= maxDistMagnet) continue;
      c.setPosition(moveTowards(p, target, (maxDistMagnet - d) * dt * kMagnetPull));
    }
  }
}

}  // namespace hh
