#include "run/game_manager.hpp"

#include <fmt/format.h>

#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "run/camera_poses.hpp"
#include "run/car_tuning.hpp"
#include "run/road.hpp"
#include "run/speed_schedule.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
constexpr float kGroundY = -0.05f;
// Rows on the road at its fullest: as many as may be spawned, and one more
// passing the car on its way off.
constexpr std::size_t kRowsAtMost = kMostRows + 1;
}  // namespace

void GameManager::reserveFullestRoad() {
  // Each row's traffic slots and its coins, or one pickup in their place.
  constexpr std::size_t kCarsAtMost = kRowsAtMost * std::tuple_size_v<BotRow>;
  constexpr std::size_t kPickupsAtMost = kRowsAtMost * CoinRow::capacity();
  scene_.reserve(kCarsAtMost + kPickupsAtMost);
  scene_.physics().reserve(BodyKind::Kinematic, kCarsAtMost);
  scene_.physics().reserve(BodyKind::Sensor, kPickupsAtMost);
  bots.reserve(kRowsAtMost);
  // A coin row stays until its last coin, far along its arc, has passed the
  // car: there are more of them than rows of traffic, twice as many at most.
  coins.reserve(2 * kRowsAtMost);
  for (std::vector<GameObject>* pickups : {&gasCanArray, &diamonds, &magnets, &rockets}) pickups->reserve(kRowsAtMost);
}

void GameManager::start() {
  road1.setPosition({0, 0, roadZ});
  road2.setPosition({0, 0, roadZ + road1.position().z});
  ground1.setPosition({0, kGroundY, 0});
  ground2.setPosition({0, kGroundY, groundZ});
  carOriginalRotation = carObj.rotation();
  scene_.log().info(fmt::format("{}", road1.position().z));
  startTouch = {0, 0};
  reserveFullestRoad();
  bots.clear();
  gasCanArray.clear();
  coins.clear();
  diamonds.clear();
  magnets.clear();
  rockets.clear();
  botCar.setActive(false);
  gasCan.setActive(false);
  scene_.physics().setGravity({0, -kGravity, 0});
  frontFire.setActive(false);
  carResetPosition = carObj.position();
  carStadyPosition = carResetPosition;
  carResetRotation = carObj.rotation();
  cameraResetPosition = mainCamera.position();
  cameraResetRotation = mainCamera.rotation();
}

void GameManager::frame() {
  swipeLeft = swipeRight = jump = swipeDown = false;
  // Pickups are held still in every frame, run or no run, so that neither a
  // contact nor gravity can carry them off.
  stableCoin();
  stableDiamond();
  stableGas();
  stableMagnet();
  stableRocket();
  if (!isGameStarted || isGamePaused || hasCollided) return;

  // While the tutorial waits for a gesture the world stands still, but
  // removal, the powers and the input still run.
  if (!tutorialPause) {
    speedSchedule();
    scroll();
    // The fraction of each frame's points is dropped, not carried over.
    score->addScore(static_cast<int>(scene_.frameTime() * speed * kPointsPerSpeed));
    updateScore(score->getCurrentScore());
    if (bots.size() < kMostRows && (bots.empty() || bots.back()[0].position().z < kNextRowBelow))
      CreateBotRow();
    moveWorld();
    recycleGroundAndRoad();
    if (tutorial->isTutorial()) tutorialChecks();
  }
  removePassedRows();
  if (isMagnetEnabled) CoinMagnet();
  if (isRocketEnabled) {
    carObj.setPosition({carStadyPosition.x, kRocketHeight, carStadyPosition.z});
    CoinMagnet();
  }
  removePassedPickups();
  readInput();
}

void GameManager::speedSchedule() { stepSpeed(speed, gameTime, scene_.frameTime()); }

void GameManager::scroll() {
  const glm::vec3 step = glm::vec3{0, 0, -1} * scene_.frameTime() * speed * kPointsPerSpeed;
  for (GameObject piece : {road1, road2, ground1, ground2}) piece.translate(step);
}

void GameManager::recycleGroundAndRoad() {
  // Each ground test moves the other piece, keeping it a piece ahead of the
  // one behind the origin; a road piece jumps ahead of its partner itself.
  if (ground1.position().z < 0) ground2.setPosition({0, kGroundY, ground1.position().z + groundZ});
  if (ground2.position().z < 0) ground1.setPosition({0, kGroundY, ground2.position().z + groundZ});
  if (road1.position().z < 0) road1.setPosition({0, 0, road2.position().z + roadZ});
  if (road2.position().z < 0) road2.setPosition({0, 0, road1.position().z + roadZ});
}

void GameManager::updateScore(int value) {
  gameMenu->updateScore(value);
  pauseMenu->updateScore(value);
}

bool GameManager::shouldConsumeGas() const { return !tutorial->isTutorial() && !isRocketEnabled; }

void GameManager::placeCarAtReset() {
  carLaneState = 0;
  carObj.setPosition(carResetPosition);
  carObj.setRotation(carResetRotation);
  carStadyPosition = carResetPosition;
}

// A manoeuvre left running would go on moving the car from where the reset
// put it, towards a lane the car no longer counts as its own. A lane change
// stopped part way would leave the camera on its arc, a little off its height
// and distance for the rest of the run: it gets back those it started from.
void GameManager::endManoeuvres() {
  if (scene_.routineCount(kLaneChanges) > 0) {
    const glm::vec3 cam = mainCamera.position();
    mainCamera.setPosition({cam.x, laneChangeCameraFrom.y, laneChangeCameraFrom.z});
  }
  scene_.stopRoutines(kLaneChanges);
  scene_.stopRoutines(kManoeuvres);
  scene_.stopRoutines(kUpright);
  carAnimationDone = true;
  jumpState = 0;
}

void GameManager::initGame() {
  endManoeuvres();
  // An offer left open by the last run would end this one when it runs out.
  gameMenu->disableContinueBox();
  isGameOver_ = false;
  score->resetCurrentScore();
  score->resetCurrentCoin();
  // The counter shows the new run's coins from its first frame, not the last run's.
  gameMenu->updateCoins(score->getCurrentCoin());
  powerUpManager->disableCarMagnet();
  speed = kStartSpeed;
  // Every run climbs its first speed step 10 s in, whatever the last run left.
  gameTime = 0.0f;
  isMagnetEnabled = false;
  tutorial->resetTutorial();
  clearWorld();
  placeCarAtReset();
  const glm::vec3 cam = mainCamera.position();
  mainCamera.setPosition({0, cam.y, cam.z});
  frontFire.setActive(false);
  mainMenu->disable();
  pauseMenu->disable();
  gameMenu->enable();
  hasCollided = false;
  isGameStarted = true;
  isGamePaused = false;
  pauseMenu->disableGameOver();
  pauseMenu->enableResume();
  scene_.log().info("Init Game");
}

void GameManager::resetGame() {
  endManoeuvres();
  // Left open, the offer would run out on the main menu and show the
  // game-over screen over it.
  gameMenu->disableContinueBox();
  isGameOver_ = false;
  while (!bots.empty()) destroyFrontRow();
  // Only the front fuel can goes; the other pickups stand still until the
  // next run clears them.
  deleteGasCan();
  deleteCoins();
  placeCarAtReset();
  carBody().setVelocity({0, 0, 0});
  frontFire.setActive(false);
  hasCollided = false;
  isGameStarted = false;
  isGamePaused = false;
  mainCamera.setPosition(cameraResetPosition);
  mainCamera.setRotation(cameraResetRotation);
}

}  // namespace hh
