#include "economy/score.hpp"

#include <algorithm>
#include <climits>

#include "economy/saved_keys.hpp"
#include "economy/saved_range.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
constexpr const char* kDataVersion = "V2";
// Diamonds given once to every player, on the first start of this data version.
constexpr int kWelcomeDiamonds = 10;

// A total that would pass the largest saved whole number stays there, so that
// no number of coins can wrap it round to a debt.
int addToTotal(int total, long long amount) {
  const long long sum = total + amount;
  return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}
}  // namespace

void Score::start() {
  Store& store = scene_.store();
  currentCoin = 0;
  gas = FULLGAS;
  SavedRange totals(store);
  totalCoin = totals.read(kTotalCoinKey, totalCoin, 0, INT_MAX);
  totalDiamonds = totals.read(kTotalDiamondsKey, totalDiamonds, 0, INT_MAX);
  totals.report(scene_.log(), "Saved totals");
  version = store.getString(kAppVersionKey, version);
  if (version != kDataVersion) {
    version = kDataVersion;
    totalDiamonds = addToTotal(totalDiamonds, kWelcomeDiamonds);
    // One write: a game killed in between would give the gift again.
    store.setAll({{kTotalDiamondsKey, totalDiamonds}, {kAppVersionKey, version}});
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
  totalCoin = addToTotal(totalCoin, 1);
  ++currentCoin;
  scene_.store().setInt(kTotalCoinKey, totalCoin);
  gameMenu->updateCoins(currentCoin);
}

void Score::AddDiamond() {
  totalDiamonds = addToTotal(totalDiamonds, 1);
  scene_.store().setInt(kTotalDiamondsKey, totalDiamonds);
}

void Score::consumeDiamond(int d) {
  totalDiamonds = addToTotal(totalDiamonds, -static_cast<long long>(d));
  scene_.store().setInt(kTotalDiamondsKey, totalDiamonds);
}

void Score::consumeCoin(int price) {
  totalCoin = addToTotal(totalCoin, -static_cast<long long>(price));
  scene_.store().setInt(kTotalCoinKey, totalCoin);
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
