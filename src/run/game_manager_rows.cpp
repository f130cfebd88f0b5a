#include <algorithm>

#include "collectibles/coin_manager.hpp"
#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "collectibles/pickup_shapes.hpp"
#include "run/road.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

void GameManager::CreateBotRow() {
  Random& random = scene_.random();
  // Five draws, always all of them and in this order, so that a seed fixes
  // what every row decides.
  int trafficDraw = random.range(0, 8);
  const int coinLanesDraw = random.range(0, 8);
  const int coinChance = random.range(0, 5);
  const int diamondChance = random.range(0, 50);
  int powerChance = random.range(0, 20);

  int coinPattern = isRocketEnabled ? (coinLanesDraw == 0 ? 1 : coinLanesDraw) : (coinChance >= 3 ? coinLanesDraw : 0);
  // Asked once per row: a mark reached during a rocket flight is used up.
  const bool fuelDue = score->shouldGiveGas() && !isRocketEnabled;
  const bool tutorialRow = tutorial->isTutorial();
  if (tutorialRow) {
    powerChance = 20;
    coinPattern = 0;
  }

  BotRow row;
  if (tutorialRow) {
    const int scripted = tutorial->getTutorialBot();
    if (scripted >= 0) trafficDraw = scripted;
  }
  const int pattern = std::min(trafficDraw, 7);
  const std::vector<int>& lanes = lanesOf(pattern);
  std::size_t slot = 0;
  for (int lane : lanes) row[slot++] = CreateBotCar(laneX(lane), kSpawnZ);
  // Two cars on the outer lanes leave the last slot empty; otherwise the free
  // slots hold placeholders, and an empty row's first one marks its place.
  if (pattern != 5) {
    for (; slot < row.size(); ++slot) row[slot] = scene_.create();
    if (pattern == 0) row[0].setPosition({0, 0, kSpawnZ});
  }
  bots.push_back(row);
  ++rowsSpawned_;

  // The row that ends the script is still a tutorial row for the fuel can and
  // the diamond, but the tutorial no longer runs for the rest: it gets an
  // empty coin row.
  const bool tutorialRunning = tutorial->isTutorial();
  if (fuelDue && !tutorialRow) {
    const int r = random.range(0, 3);
    const int h = coinManager->coinOrientation(pattern, r + 1);
    gasCanArray.push_back(CreateGasCan((r - 1) * kLaneWidth, h == 1 ? kRaisedHeight : kLowFuelCanY, kSpawnZ));
  } else if (!tutorialRow && diamondChance == 0) {
    const int r = random.range(0, 3);
    diamonds.push_back(coinManager->getDiamond(pattern, r + 1));
  } else if (powerChance == 0 && magnets.empty() && !isMagnetEnabled && !tutorialRunning) {
    const int r = random.range(0, 3);
    magnets.push_back(powerUpManager->getMagnet(pattern, r + 1));
  } else if (powerChance == 1 && rockets.empty() && !isRocketEnabled && !tutorialRunning) {
    const int r = random.range(0, 3);
    rockets.push_back(powerUpManager->getRocket(pattern, r + 1));
  } else if (!tutorialRunning) {
    coins.push_back(coinManager->getCoins(pattern, coinPattern, speed * 0.15f * 10.0f));
  }
}

GameObject GameManager::CreateBotCar(float x, float z) { return scene_.spawn(botCar, {x, 0, z}, "botCar"); }

GameObject GameManager::CreateGasCan(float x, float y, float z) { return scene_.spawn(gasCan, {x, y, z}, "Gas"); }

}  // namespace hh
