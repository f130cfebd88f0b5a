#pragma once
#include <memory>

#include "platform/scene.hpp"

namespace hh {

class GameManager;
class Score;
class Car;
class CoinManager;
class PowerUpManager;
class GameMenu;
class MainMenu;
class PauseMenu;
class Tutorial;
class SoundManager;

// The scene objects that the game's components and the renderer reach by role.
struct SceneObjects {
  GameObject road1, road2, ground1, ground2;
  GameObject car, camera, frontFire;
  GameObject carMagnet, carRocket;  // the car's own power visuals, children of the car
  // Templates, inactive: cloned to spawn traffic and pickups.
  GameObject botCar, gasCan, coin, diamond, magnet, rocket;
};

// Builds the one scene of the game (objects, templates, models, widgets,
// sounds) and wires the components together.
class GameScene {
 public:
  GameScene(Store& store, SceneConfig config);
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  Scene& scene();
  const SceneObjects& objects() const;
  GameManager& gameManager();
  Score& score();
  Car& car();
  CoinManager& coinManager();
  PowerUpManager& powerUpManager();
  GameMenu& gameMenu();
  MainMenu& mainMenu();
  PauseMenu& pauseMenu();
  Tutorial& tutorial();
  SoundManager& soundManager();

  // Puts the camera where the start-of-run camera move ends, for runs that
  // start without it.
  void placeCameraForRun();

  // Gives every screen's widgets their place and look and keeps the screens
  // inside the safe area; again after widgets are added.
  void layOutScreens();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace hh
