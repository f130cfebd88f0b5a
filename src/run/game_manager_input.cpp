/*
 * Turns touches and arrow keys into lane changes, jumps and dives, and moves the car and camera
 * over the following frames to carry them out. readInput first gathers gestures as flags, through
 * evaluateSwipe and gesture, then acts on them by starting routines on the scene. carAnimationDone
 * closes input while a manoeuvre runs: readInput clears it before starting one, and the routine
 * sets it again at its end. A lane change may overlap a jump or a rocket climb, so the lane change
 * publishes its pose in carStadyPosition and the others take their x from there.
 */
#include "run/game_manager.hpp"

#include <cmath>

#include "audio/sound_manager.hpp"
#include "platform/math.hpp"
#include "run/camera_poses.hpp"
#include "run/car_tuning.hpp"
#include "run/road.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
constexpr float kSwipeThreshold = 20.0f;  // pixels on either axis
constexpr float kLaneChangeTime = kManoeuvreTime;
constexpr float kJumpTime = kManoeuvreTime;

// Takes the car's lane state, -1, 0 or 1, but uses the camera's own offset, so the camera need not
// move as far sideways as the car.
float cameraLaneX(int lane) { return lane == -1 ? -kCameraLaneX : lane == 1 ? kCameraLaneX : 0.0f; }
}  // namespace

void GameManager::readInput() {
  // While a manoeuvre runs the whole step is skipped, so touches and keys of those frames are not
  // looked at here.
  if (!carAnimationDone) return;
  scene_.startRoutine(CarReset(kUprightTime), kUpright);

  const Input& input = scene_.input();
  if (!input.touches().empty()) {
    // Only the first touch counts; a second finger changes nothing.
    const Touch& t = input.touches().front();
    if (t.phase == TouchPhase::Began)
      startTouch = t.position;
    else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended)
      evaluateSwipe(t.position);
  }
  // Up, Left and Right pass the same tutorial gate as swipes, while Down sets its flag directly.
  if (input.keyDown(Key::Up)) gesture(Direction::Up, jump);
  if (input.keyDown(Key::Left)) gesture(Direction::Left, swipeLeft);
  if (input.keyDown(Key::Right)) gesture(Direction::Right, swipeRight);
  if (input.keyDown(Key::Down)) swipeDown = true;

  // From lane 1 this goes to 0, then to -1, where it is refused. The state must change before the
  // routine starts, because ShiltCar reads its target lane from it.
  if (swipeLeft && carLaneState >= 0) {
    --carLaneState;
    carAnimationDone = false;
    scene_.startRoutine(ShiltCar(kLaneChangeTime), kLaneChanges);
  }
  // Tests the state as the left branch has left it: with both flags set in lane 0, the car goes to
  // -1 and back to 0, and two lane changes start in one frame.
  if (swipeRight && carLaneState <= 0) {
    ++carLaneState;
    carAnimationDone = false;
    scene_.startRoutine(ShiltCar(kLaneChangeTime), kLaneChanges);
  }
  // Kept in a variable because jumpState changes just below, and the landing test at the end needs
  // to know what happened in this frame.
  const bool jumpBegins = jump && jumpState == 0 && !isRocketEnabled;
  if (jumpBegins) {
    jumpState = 1;
    carAnimationDone = false;
    scene_.startRoutine(Jump(kJumpRise, kJumpTime), kManoeuvres);
  }
  if (swipeDown && !isRocketEnabled) {
    carBody().applyImpulse({0, -kPushDown, 0});
    scene_.log().info("Pulling Down");
  }
  // In the frame a jump begins the car is still on the road, so that frame
  // is no landing; any other may be, a lane change's included.
  if (!jumpBegins && carObj.position().y < carResetPosition.y + 1.0f) jumpState = 0;
}

// The larger axis decides, and a tie counts as sideways. A drag of (12, 25) is a jump, (-30, 25) a
// move left, and (20, 20) nothing, since the distance must exceed the threshold.
void GameManager::evaluateSwipe(glm::vec2 position) {
  const glm::vec2 d = position - startTouch;
  if (std::abs(d.y) <= kSwipeThreshold && std::abs(d.x) <= kSwipeThreshold) return;
  if (std::abs(d.y) > std::abs(d.x)) {
    if (d.y > 0)
      gesture(Direction::Up, jump);
    else
      swipeDown = true;  // the push down is never held back by the tutorial
  } else if (d.x > 0) {
    gesture(Direction::Right, swipeRight);
  } else {
    gesture(Direction::Left, swipeLeft);
  }
}

// Outside the tutorial the flag is set at once; during it, a gesture other than the awaited one is
// dropped.
void GameManager::gesture(Direction direction, bool& flag) {
  if (!tutorial->isTutorial()) {
    flag = true;
    return;
  }
  // The tutorial takes only the gesture it is waiting for.
  if (tutorial->getSwipeDirection() != static_cast<int>(direction)) return;
  // An accepted gesture lifts the pause that tutorialChecks sets when the awaited row comes near.
  tutorialPause = false;
  flag = true;
  tutorial->nextStep();
}

// Slides car and camera together to the lane in carLaneState. Both targets are fixed at the start,
// so y and z stay as they were then.
Routine GameManager::ShiltCar(float duration) {
  const glm::vec3 from = carObj.position();
  const glm::vec3 to{carLaneX(carLaneState), from.y, from.z};
  const glm::vec3 camerafrom = mainCamera.position();
  const glm::vec3 camerato{cameraLaneX(carLaneState), camerafrom.y, camerafrom.z};
  // A second lane change in the same frame starts from the first's first pose.
  if (scene_.routineCount(kLaneChanges) == 0) laneChangeCameraFrom = camerafrom;
  soundManager->playSwipeSound();
  for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(scene_)) {
    const float f = clock.fraction();
    carObj.setPosition(slerpVector(from, to, f));
    carStadyPosition = carObj.position();
    mainCamera.setPosition(slerpVector(camerafrom, camerato, f));
  }
  // The loop ends once the time is up, not at an exact fraction, so the end poses are set
  // outright.
  carObj.setPosition(to);
  carStadyPosition = to;
  mainCamera.setPosition(camerato);
  carAnimationDone = true;
}

// Combines a climb with a lane change: y and z come from the climb, x from carStadyPosition. The
// caller keeps `beside`, which stays true once set; otherwise a jump outlasting a lane change from
// x 0 to 4.5 would pull the car back to 0.
glm::vec3 GameManager::besideLaneChange(glm::vec3 pose, bool& beside) const {
  beside = beside || scene_.routineCount(kLaneChanges) > 0;
  return beside ? glm::vec3{carStadyPosition.x, pose.y, pose.z} : pose;
}

Routine GameManager::Jump(float jy, float duration) {
  const glm::vec3 from = carObj.position();
  const glm::vec3 to = from + glm::vec3{0, jy, 0};
  bool beside = false;
  soundManager->playJumpSound();
  for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(scene_))
    carObj.setPosition(besideLaneChange(slerpVector(from, to, clock.fraction()), beside));
  carObj.setPosition(besideLaneChange(to, beside));
  carAnimationDone = true;
  // Gravity brings the car down; the impulse makes the fall snappier.
  carBody().applyImpulse({0, -kJumpClose, 0});
}

// Ends at the same height wherever the car starts, so a rocket taken in mid-jump does not add to
// the jump.
Routine GameManager::RocketJump(float jy, float duration) {
  const glm::vec3 from = carObj.position();
  const glm::vec3 to{from.x, jy, from.z};  // jy is a height here, not a rise
  bool beside = false;
  for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(scene_))
    carObj.setPosition(besideLaneChange(slerpVector(from, to, clock.fraction()), beside));
  carObj.setPosition(besideLaneChange(to, beside));
  carAnimationDone = true;
}

// Leaves carAnimationDone alone, so turning upright does not hold back input.
Routine GameManager::CarReset(float duration) {
  const glm::quat from = carObj.rotation();
  const glm::quat to = carOriginalRotation;
  for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(scene_))
    carObj.setRotation(slerpRotation(from, to, clock.fraction()));
  carObj.setRotation(to);
}

// Gravity is switched off so that the car stays up once the climb has ended. carAnimationDone is
// not cleared, which leaves lane changes open during the climb.
void GameManager::enableRocket() {
  isRocketEnabled = true;
  carBody().setUseGravity(false);
  scene_.startRoutine(RocketJump(kRocketHeight, kJumpTime), kManoeuvres);
  const glm::vec3 cam = mainCamera.position();
  mainCamera.setPosition({cam.x, kRocketCameraY, cam.z});
}

// The car is not moved here; gravity brings it down, while the camera returns to its running
// height at once and keeps its x.
void GameManager::disableRocket() {
  isRocketEnabled = false;
  carBody().setUseGravity(true);
  const glm::vec3 cam = mainCamera.position();
  mainCamera.setPosition({cam.x, kRunCameraPosition.y, cam.z});
}

}  // namespace hh
