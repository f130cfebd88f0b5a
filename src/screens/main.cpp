#include "screens/main.hpp"

#include "audio/sound_manager.hpp"
#include "platform/math.hpp"
#include "run/camera_poses.hpp"
#include "run/game_manager.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "screens/shop_menu.hpp"

namespace hh {

namespace {
// The intro turns the menu's view of the car round to the view behind it.
constexpr float kTurnTime = 2.0f;
constexpr float kMoveTime = 3.0f;
}  // namespace

void Main::start() {
  mainMenu->enable();
  shopMenu->disable();
  gameMenu->disable();
  pauseMenu->disable();
  soundManager->playBackGroundSound();
}

void Main::frame() {
  // The run begins on the first frame after the later of the two camera
  // routines, the move, has finished.
  if (isRotateDone && isTranslateDone && isGame) {
    gameManager->initGame();
    isGame = false;
  }
}

void Main::startGame() {
  scene_.startRoutine(Rotate(kRunCameraTurn.x, kRunCameraTurn.y, kRunCameraTurn.z, kTurnTime));
  scene_.startRoutine(Transform(kRunCameraPosition, kMoveTime));
  scene_.startRoutine(DisableMenu());
  isGame = true;
}

void Main::endGame() {
  isGame = false;
  isRotateDone = false;
  isTranslateDone = false;
  pauseMenu->disable();
  gameMenu->disable();
  mainMenu->enable();
}

Routine Main::Rotate(float x, float y, float z, float duration) {
  // The turn is relative: in the camera's own frame, from wherever it is.
  const glm::quat from = mainCamera.rotation();
  const glm::quat to = from * eulerDegrees(x, y, z);
  for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(scene_))
    mainCamera.setRotation(slerpRotation(from, to, clock.fraction()));
  mainCamera.setRotation(to);
  isRotateDone = true;
}

Routine Main::Transform(glm::vec3 position, float duration) {
  // An arc about the world origin, not a straight line.
  const glm::vec3 from = mainCamera.position();
  for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(scene_))
    mainCamera.setPosition(slerpVector(from, position, clock.fraction()));
  mainCamera.setPosition(position);
  isTranslateDone = true;
}

Routine Main::DisableMenu() {
  co_await scene_.endOfFrame();
  mainMenu->disable();
}

}  // namespace hh
