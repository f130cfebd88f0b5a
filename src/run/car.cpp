/*
 * Turns each contact of the player's car into its effect: a traffic car stops the run, while a
 * pickup is removed, credited and sounded. The two timed powers need both managers, PowerUpManager
 * for visual and timer, GameManager for the run's side.
 */
#include "run/car.hpp"

#include "audio/sound_manager.hpp"
#include "economy/score.hpp"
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
    soundManager->playCarCrashSound();
    // A tutorial crash skips gameCollided and the continue offer it opens.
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
  // Matched by tag, since the name tells deleteCoin which coin to remove.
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
    // Sets the flag that makes frame() call CoinMagnet; disablePower later clears it together with
    // the visual.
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
