#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "run/game_manager.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "services/analytics_manager.hpp"

namespace hh {

void GameManager::gameCollided() {
  // One crash at a time: further contacts of the same crash change nothing.
  if (hasCollided) return;
  gameMenu->resetAllPowers();
  frontFire.setActive(true);
  isMagnetEnabled = false;
  hasCollided = true;
  isGamePaused = true;
  gameMenu->enableContinueBox();
  clearWorld();
}

void GameManager::GameEnd() {
  // A run ends once: a second traffic car touched in a tutorial crash
  // changes nothing.
  if (isGameOver_) return;
  isGameOver_ = true;
  gameMenu->resetAllPowers();
  isMagnetEnabled = false;
  hasCollided = true;
  score->setHighScore();
  score->resetCurrentScore();
  score->resetCurrentCoin();
  powerUpManager->disableCarMagnet();
  scene_.log().info("Game Over");
  frontFire.setActive(true);
  pauseMenu->enableGameOver();
  pauseMenu->enablePlay();
  mainMenu->disable();
  gameMenu->disable();
  pauseMenu->enable();
  analytics->report("Ended");
}

void GameManager::ContinueGame() {
  // A lane change or jump cut short by the crash would go on moving the car
  // away from the centre lane it now counts as its own.
  endManoeuvres();
  isGamePaused = false;
  isMagnetEnabled = false;
  // The car goes back to the centre lane keeping its velocity; the road is
  // empty, so the next frame spawns a fresh row.
  placeCarAtReset();
  const glm::vec3 cam = mainCamera.position();
  mainCamera.setPosition({0, cam.y, cam.z});
  frontFire.setActive(false);
  hasCollided = false;
  isGameStarted = true;
  isGamePaused = false;
}

}  // namespace hh
