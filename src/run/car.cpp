#include "run/car.hpp"

#include "audio/sound_manager.hpp"
#include "economy/score.hpp"
#include "platform/body.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

void Car::onContact(const Touched& other) {
  const std::string& name = other.name;
  const std::string& tag = other.tag;
  Log& log = gameManager->carObj.scene()->log();

  if (name == "botCar") {
    log.info("Collision Detected");
    // Traffic is far heavier than the car and moves at the road's speed: left
    // to physics, the hit would fling the car backwards out of sight, and it
    // would still be sliding when the run goes on. It stops where it hit.
    Body& body = gameManager->carObj.body();
    body.setVelocity({0, 0, 0});
    body.setAngularVelocity({0, 0, 0});
    soundManager->playCarCrashSound();
    if (tutorial->isTutorial())
      gameManager->GameEnd();
    else
      gameManager->gameCollided();
  }
  if (other.object.missing()) return;
  if (name == "Gas") {
    gameManager->deleteGasCan();
    score->refill();
    soundManager->playCollectSound();
  }
  if (tag == "Coin") {
    log.info("Coin Collected");
    gameManager->deleteCoin(name);
    score->AddCoin();
    soundManager->playCollectSound();
  }
  if (name == "Diamond") {
    gameManager->deleteDiamond();
    score->AddDiamond();
    soundManager->playCollectSound();
  }
  if (name == "Magnet") {
    log.info("Magnet Collected");
    gameManager->deleteMagnet();
    powerUpManager->EnablePowerMagnet();
    gameManager->enableMagnet();
    soundManager->playCollectSound();
  }
  if (name == "Rocket") {
    log.info("Rocket Collected");
    gameManager->deleteRocket();
    powerUpManager->EnablePowerRocket();
    gameManager->enableRocket();
    soundManager->playCollectSound();
  }
}

}  // namespace hh
