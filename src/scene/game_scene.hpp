#pragma once
#include <memory>

#include "platform/scene.hpp"
#include "settings/settings.hpp"

namespace hh {

class GameManager;
class Score;
class Car;
class CoinManager;
class PowerUpManager;
class GameMenu;
class MainMenu;
class PauseMenu;
class ShopMenu;
class Main;
class AnalyticsManager;
class Tutorial;
class SoundManager;
class AdManager;
class Advertising;
class Analytics;
class AudioOutput;

// The outside services the game shows, reports to and sounds through. Each
// one not given is served by a null one of the scene's own: a banner that
// nothing loads into, analytics that drop their events, no sound. Given ones
// must outlive the scene.
struct SceneServices {
  Settings settings;
  Advertising* ads = nullptr;
  Analytics* analytics = nullptr;
  AudioOutput* audio = nullptr;
};

// The scene objects that the game's components and the renderer reach by role.
struct SceneObjects {
  GameObject road1, road2, ground1, ground2;
  GameObject car, camera, frontFire;
  GameObject carMagnet, carRocket;  // the car's own power visuals, children of the car
  // Templates, inactive: cloned to spawn traffic and pickups.
  GameObject botCar, gasCan, coin, diamond, magnet, rocket;
};

// Builds the one scene of the game (objects, templates, models, widgets,
// sounds) and wires the components together, over the backends it is given.
class GameScene {
 public:
  GameScene(Store& store, std::unique_ptr<Physics> physics, SceneConfig config, SceneServices services = {});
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
  ShopMenu& shopMenu();
  Main& main();
  AnalyticsManager& analytics();
  Tutorial& tutorial();
  SoundManager& soundManager();
  AdManager& adManager();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace hh
