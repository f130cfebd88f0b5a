#include "economy/score.hpp"

#include <algorithm>

#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
constexpr const char* kTotalCoin = "totalCoin";
constexpr const char* kTotalDiamonds = "totalDiamonds";
constexpr const char* kAppVersion = "appVersion";
constexpr const char* kDataVersion = "V2";
// Diamonds given once to every player, on the first start of this data version.
constexpr int kWelcomeDiamonds = 10;
}  // namespace

void Score::start() {
  Store& store = scene_.store();
  currentCoin = 0;
  gas = FULLGAS;
  totalCoin = store.getInt(kTotalCoin, totalCoin);
  totalDiamonds = store.getInt(kTotalDiamonds, totalDiamonds);
  version = store.getString(kAppVersion, version);
  if (version != kDataVersion) {
    version = kDataVersion;
    totalDiamonds += kWelcomeDiamonds;
    store.setInt(kTotalDiamonds, totalDiamonds);
    store.setString(kAppVersion, version);
  }
  gameMenu->updateCoins(currentCoin);
}

void Score::frame() {
  if (gameManager->shouldConsumeGas()) {
    if (currentScore - lastScore > powerUpManager->getGasPower()) {
      lastScore = currentScore;
      consumeGas();
    }
  } else {
    gas = FULLGAS;
  }
}

void Score::AddCoin() {
  ++totalCoin;
  ++currentCoin;
  scene_.store().setInt(kTotalCoin, totalCoin);
  gameMenu->updateCoins(currentCoin);
}

void Score::AddDiamond() {
  ++totalDiamonds;
  scene_.store().setInt(kTotalDiamonds, totalDiamonds);
}

void Score::consumeDiamond(int d) {
  totalDiamonds -= d;
  scene_.store().setInt(kTotalDiamonds, totalDiamonds);
}

void Score::consumeCoin(int price) {
  totalCoin -= price;
  scene_.store().setInt(kTotalCoin, totalCoin);
}

void Score::resetCurrentScore() {
  currentScore = 0;
  getGasAt = GASAT;
  lastScore = 0;
  gasLength = GASINS;
  gas = FULLGAS;
}

void Score::setHighScore() { mainMenu->setHighScore(currentScore); }

bool Score::shouldGiveGas() {
  if (currentScore < getGasAt) return false;
  advanceGasMark(getGasAt, gasLength);
  return true;
}

void Score::advanceGasMark(int& mark, int& gap) {
  mark += gap;
  gap = std::min(gap + 100, MAXGASINS);
}

void Score::consumeGas() {
  gas -= 1;
  if (gas > 0) return;
  // An empty tank ends the run like a crash into traffic.
  if (tutorial->isTutorial())
    gameManager->GameEnd();
  else
    gameManager->gameCollided();
}

}  // namespace hh
