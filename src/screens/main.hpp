#pragma once
#include <glm/vec3.hpp>

#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "platform/scene.hpp"

namespace hh {

class SoundManager;
class GameManager;
class MainMenu;
class ShopMenu;
class GameMenu;
class PauseMenu;

// The start-up controller: shows the main menu at launch, plays the camera
// intro when the player presses Start and begins the run once it is over,
// and brings the screens back to the main menu when the player goes home.
class Main : public Component {
 public:
  explicit Main(Scene& scene) : scene_(scene) {}

  SoundManager* soundManager = nullptr;
  GameManager* gameManager = nullptr;
  MainMenu* mainMenu = nullptr;
  ShopMenu* shopMenu = nullptr;
  GameObject mainCamera;
  GameMenu* gameMenu = nullptr;
  PauseMenu* pauseMenu = nullptr;

  // The sound switches must have been read before this runs: it starts the music.
  void start() override;
  void frame() override;

  void startGame();
  void endGame();

  bool rotateDone() const { return isRotateDone; }
  bool translateDone() const { return isTranslateDone; }
  bool gameArmed() const { return isGame; }

 private:
  Routine Rotate(float x, float y, float z, float duration);
  Routine Transform(glm::vec3 position, float duration);
  Routine DisableMenu();

  Scene& scene_;
  bool isRotateDone = false;
  bool isTranslateDone = false;
  bool isGame = false;
};

}  // namespace hh
