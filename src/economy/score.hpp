#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

class GameManager;
class PowerUpManager;
class MainMenu;
class GameMenu;
class Tutorial;

// The ledger of the game's progress: the run's score and coins, the fuel, the
// schedule of fuel cans, and the saved coin and diamond totals.
class Score : public Component {
 public:
  static constexpr int GASAT = 100;
  static constexpr int GASINS = 500;
  static constexpr int MAXGASINS = 4500;
  // A full tank, as every run starts and every can refills it.
  static constexpr int FULLGAS = 100;

  explicit Score(Scene& scene) : scene_(scene) {}

  GameManager* gameManager = nullptr;
  PowerUpManager* powerUpManager = nullptr;
  MainMenu* mainMenu = nullptr;
  GameMenu* gameMenu = nullptr;
  Tutorial* tutorial = nullptr;

  void start() override;
  void frame() override;

  void addScore(int points) { currentScore += points; }
  int getCurrentScore() const { return currentScore; }
  void setCurrentScore(int value) { currentScore = value; }
  void AddCoin();
  void AddDiamond();
  void consumeDiamond(int d);
  // The shop's purchase: lowers the coin total by a price and saves it.
  void consumeCoin(int price);
  int getTotalDiamonds() const { return totalDiamonds; }
  int getTotalCoin() const { return totalCoin; }
  int getCurrentCoin() const { return currentCoin; }
  void resetCurrentCoin() { currentCoin = 0; }
  void resetCurrentScore();
  void setHighScore();
  void refill() { gas = FULLGAS; }
  int gasVal() const { return gas; }
  bool isGasEmpty() const { return gas < 1; }
  void resetGasAT() { getGasAt = 200; }
  bool shouldGiveGas();
  void consumeGas();
  int nextGasMark() const { return getGasAt; }
  // Moves a fuel mark on past one can: each gap is 100 points longer than
  // the last, up to MAXGASINS.
  static void advanceGasMark(int& mark, int& gap);
  int gasInterval() const { return gasLength; }

 private:
  Scene& scene_;
  int currentScore = 0;
  int lastScore = 0;
  int gas = FULLGAS;
  int getGasAt = GASAT;
  int gasLength = GASINS;
  int currentCoin = 0;
  int totalCoin = 0;
  int totalDiamonds = 0;
  std::string version;
};

}  // namespace hh
