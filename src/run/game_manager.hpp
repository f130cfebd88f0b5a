#pragma once
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "collectibles/coin_manager.hpp"
#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "platform/scene.hpp"
#include "run/road.hpp"
#include "run/speed_schedule.hpp"

namespace hh {

class Score;
class MainMenu;
class GameMenu;
class PauseMenu;
class Tutorial;
class SoundManager;
class CoinManager;
class PowerUpManager;
class AnalyticsManager;

// The run controller: owns the world of a run (road, ground, traffic rows and
// every pickup) and drives it once per frame, reads the player's gestures and
// runs the car's manoeuvres, and handles crashes, continues and game over.
class GameManager : public Component {
 public:
  // Three slots spawned together; slot 0 always holds an object.
  using BotRow = std::array<GameObject, 3>;
  using CoinRow = hh::CoinRow;

  explicit GameManager(Scene& scene) : scene_(scene) {}

  // Set by the scene.
  Score* score = nullptr;
  GameObject carObj;  // the player's car; its physics body is the car's body
  GameObject mainCamera;
  MainMenu* mainMenu = nullptr;
  GameMenu* gameMenu = nullptr;
  PauseMenu* pauseMenu = nullptr;
  Tutorial* tutorial = nullptr;
  SoundManager* soundManager = nullptr;
  CoinManager* coinManager = nullptr;
  PowerUpManager* powerUpManager = nullptr;
  AnalyticsManager* analytics = nullptr;
  GameObject road1, road2, ground1, ground2;
  GameObject botCar, gasCan;  // templates
  GameObject frontFire;
  float EPSILON = 0.0001f;
  float maxDistMagnet = 50.0f;
  bool isMagnetEnabled = false;
  bool isRocketEnabled = false;

  // The world lists, oldest (nearest) first.
  std::vector<BotRow> bots;
  std::vector<GameObject> gasCanArray;
  std::vector<CoinRow> coins;
  std::vector<GameObject> diamonds;
  std::vector<GameObject> magnets;
  std::vector<GameObject> rockets;

  void start() override;
  void frame() override;

  void initGame();
  void resetGame();
  // The groups of the car's routines, which a new or reset run ends: the
  // lane changes and the other manoeuvres that move it, and the turns that
  // keep it upright.
  static constexpr RoutineGroup kLaneChanges{"car lane changes"};
  static constexpr RoutineGroup kManoeuvres{"car manoeuvres"};
  static constexpr RoutineGroup kUpright{"car upright"};
  // Lets the run go on (clears the paused flag).
  void pauseGame() { isGamePaused = false; }
  // Halts the run (sets the paused flag).
  void unpauseGame() { isGamePaused = true; }
  bool shouldConsumeGas() const;

  void enableRocket();
  void disableRocket();
  void enableMagnet() { isMagnetEnabled = true; }
  void disableMagnet() { isMagnetEnabled = false; }

  void deleteGasCan();
  void deleteDiamond();
  void deleteMagnet();
  void deleteRocket();
  void deleteCoinRow();
  void deleteCoins();
  void deleteCoin(const std::string& name);

  // Ends the run at a crash or an empty tank (from the car's contact or
  // Score::consumeGas) and opens the continue offer. The call runs out and
  // back in: the HUD ends every running power through
  // PowerUpManager::disablePower, which calls disableMagnet or disableRocket
  // here. Those only switch flags, the car's gravity and the camera; nothing
  // on that path may call gameCollided, GameEnd or clear the world again.
  void gameCollided();
  void GameEnd();
  void ContinueGame();

  // Read-only views of the run's state.
  bool gameStarted() const { return isGameStarted; }
  bool gamePaused() const { return isGamePaused; }
  bool collided() const { return hasCollided; }
  bool tutorialWaiting() const { return tutorialPause; }
  bool manoeuvreDone() const { return carAnimationDone; }
  float currentSpeed() const { return speed; }
  float speedTime() const { return gameTime; }
  int laneState() const { return carLaneState; }
  int jumping() const { return jumpState; }
  glm::vec3 steadyPosition() const { return carStadyPosition; }
  glm::vec3 resetPosition() const { return carResetPosition; }
  float roadSpacing() const { return roadZ; }
  int rowsSpawned() const { return rowsSpawned_; }

 private:
  // Run loop.
  void speedSchedule();
  void scroll();
  void recycleGroundAndRoad();
  void moveWorld();
  void removePassedRows();
  void removePassedPickups();
  void updateScore(int value);
  void clearWorld();
  void destroyFrontRow();
  void placeCarAtReset();
  void endManoeuvres();
  // The scripted tutorial's checks of the row its current step is about.
  void tutorialChecks();

  // Input and manoeuvres.
  void readInput();
  void evaluateSwipe(glm::vec2 position);
  // The tutorial names the gesture it waits for by these numbers.
  enum class Direction { Left = 0, Right = 1, Up = 2 };
  void gesture(Direction direction, bool& flag);
  Routine ShiltCar(float duration);
  // A jump or a rocket lift begun with, or during, a lane change steps after
  // it in every frame; keeping its own start x would pull the car back
  // towards the lane it left, so from then on it takes the lane change's x.
  glm::vec3 besideLaneChange(glm::vec3 pose, bool& beside) const;
  Routine Jump(float jy, float duration);
  Routine RocketJump(float jy, float duration);
  Routine CarReset(float duration);

  // Traffic rows.
  void CreateBotRow();
  // Room made at the start for everything the fullest road holds, so that
  // spawning rows allocates nothing in a run.
  void reserveFullestRoad();
  GameObject CreateBotCar(float x, float z);
  GameObject CreateGasCan(float x, float y, float z);

  // Movement and removal.
  void moveOneFrame(GameObject o);
  void MoveBotCar(GameObject botC) { moveOneFrame(botC); }
  void MoveGas(GameObject gasC) { moveOneFrame(gasC); }
  void MoveCoins(GameObject coinC) { moveOneFrame(coinC); }
  void MoveDiamond(GameObject dimC) { moveOneFrame(dimC); }
  void MovePower(GameObject p) { moveOneFrame(p); }
  static void holdStill(GameObject o);
  void stableCoin();
  void stableDiamond();
  void stableGas();
  void stableMagnet();
  void stableRocket();

  void CoinMagnet();

  Body& carBody() const { return carObj.body(); }

  Scene& scene_;
  float gameTime = 0.0f;
  bool isGameStarted = false;
  bool isGamePaused = false;
  float roadZ = kRoadPieceLength;
  float groundZ = kGroundPieceLength;
  float speed = kStartSpeed;
  float botCarRestPos = kPassingLine;
  bool swipeLeft = false, swipeRight = false, jump = false, swipeDown = false;
  bool carAnimationDone = true;
  glm::vec2 startTouch{0.0f};
  glm::quat carOriginalRotation{1, 0, 0, 0};
  int carLaneState = 0;
  int jumpState = 0;
  bool hasCollided = false;
  glm::vec3 carResetPosition{0.0f};
  glm::quat carResetRotation{1, 0, 0, 0};
  glm::vec3 cameraResetPosition{0.0f};
  glm::quat cameraResetRotation{1, 0, 0, 0};
  glm::vec3 carStadyPosition{0.0f};
  // Where the camera stood when the running lane change began. It swings on
  // an arc about the origin, off its height and distance until the end.
  glm::vec3 laneChangeCameraFrom{0.0f};
  bool tutorialPause = false;
  // GameEnd has ended this run; the next run's start or going home clears it.
  bool isGameOver_ = false;
  int rowsSpawned_ = 0;
};

}  // namespace hh
