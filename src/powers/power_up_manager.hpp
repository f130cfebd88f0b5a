#pragma once
#include <array>
#include <string>

#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

class CoinManager;
class GameMenu;
class GameManager;

// The three upgrade levels (gas, magnet, rocket) with their tables, the car's
// power visuals, the switching of the two powers and the placing of their
// pickups on the road.
class PowerUpManager : public Component {
 public:
  explicit PowerUpManager(Scene& scene) : scene_(scene) {}

  GameObject magnet;          // template of the magnet pickup
  GameObject carRocketPower;  // template of the rocket pickup
  GameObject carMagnet;       // the car's magnet visual
  GameObject carRocket;       // the car's rocket visual
  CoinManager* coinManager = nullptr;
  GameMenu* gameMenu = nullptr;
  GameManager* gameManager = nullptr;
  int gasMaxLevel = 25;
  int magnetMaxLevel = 25;
  int rocketMaxLevel = 25;

  void start() override;

  int getGasLevel() const { return gasLevel; }
  int getMagnetLevel() const { return magnetLevel; }
  int getRocketLevel() const { return rocketLevel; }
  bool isGasFull() const { return gasLevel == gasMaxLevel; }
  bool isMagnetFull() const { return magnetLevel == magnetMaxLevel; }
  bool isRocketFull() const { return rocketLevel == rocketMaxLevel; }
  int getGasPower();
  // Seconds a rocket picked up now flies.
  float getRocketTime() const;
  int getGasPrice();
  int getMagnetPrice();
  int getRocketPrice();
  void increaseGasLevel();
  void increaseMagnetLevel();
  void increaseRocketLevel();

  void enableCarMagnet();
  void disableCarMagnet();
  void enableCarRocket();
  void disableCarRocket();
  void EnablePowerMagnet();
  void EnablePowerRocket();
  void disablePower(const std::string& name);

  // A pickup in a lane number, beside a row of traffic pattern.
  GameObject getMagnet(int carPattern, int lane);
  GameObject getRocket(int carPattern, int lane);

 private:
  GameObject CreateMagnet(float x, float y, float z);
  GameObject CreateRocket(float x, float y, float z);

  Scene& scene_;
  int gasLevel = 1;
  int magnetLevel = 1;
  int rocketLevel = 1;
  std::array<float, 25> magnetTime{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18,
                                   19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  std::array<float, 25> rocketTime = magnetTime;
  std::array<int, 24> gasLevelPrice{500,  1000, 1500, 2000, 2500, 3000,  3500,  4000,
                                    4500, 5000, 6000, 7000, 8000, 9000,  10000, 11000,
                                    12000, 13000, 14000, 15000, 16000, 17000, 18500, 20000};
  std::array<int, 24> magnetLevelPrice = gasLevelPrice;
  std::array<int, 24> rocketLevelPrice = gasLevelPrice;
  std::array<int, 26> gasScore{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                               33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44, 45, 46};
};

}  // namespace hh
