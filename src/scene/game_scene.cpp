#include "scene/game_scene.hpp"

#include "audio/sound_manager.hpp"
#include "collectibles/coin.hpp"
#include "collectibles/coin_manager.hpp"
#include "economy/score.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/math.hpp"
#include "powers/power_up_manager.hpp"
#include "run/car.hpp"
#include "run/game_manager.hpp"
#include "scene/models.hpp"
#include "screens/game_menu.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "screens/safe_area.hpp"
#include "scene/screen_layout.hpp"
#include "services/analytics_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
// The player's car: its mass makes the push down (impulse 200) slam it onto
// the road in a blink and the close of a jump (impulse 15) quicken its fall.
constexpr float kCarMass = 5.0f;
const BodyShape kCarBody{BodyKind::Dynamic, {1.1f, 0.75f, 2.1f}, {0, 0.75f, 0}, kCarMass};
const BodyShape kTrafficBody{BodyKind::Kinematic, {1.1f, 0.75f, 2.1f}, {0, 0.75f, 0}, 0};
// Pickups hover from about 0.3 to 1.8 above their origin; the fuel can's
// origin is its middle.
const BodyShape kPickupBody{BodyKind::Sensor, {0.8f, 0.75f, 0.5f}, {0, 1.05f, 0}, 0};
const BodyShape kFuelCanBody{BodyKind::Sensor, {0.6f, 0.8f, 0.45f}, {0, 0, 0}, 0};
// A road collider that never moves: the scrolling road pieces only look the part.
const BodyShape kRoadBody{BodyKind::Static, {30.0f, 0.5f, 300.0f}, {0, -0.5f, 0}, 0};

// The menu's view: in front of the car, looking back at it. The start-of-run
// camera move turns this by (24, 180, 0) and ends behind the car.
const glm::vec3 kCameraHome{0, 2.5f, 9.0f};
const glm::quat kCameraHomeRotation = eulerDegrees(0, 180, 0);
}  // namespace

struct GameScene::Parts {
  Parts(Store& store, SceneConfig config)
      : scene(store, makeBulletPhysics(), config),
        gameManager(scene),
        score(scene),
        coinManager(scene),
        powerUpManager(scene),
        gameMenu(scene),
        safeArea(scene) {}

  Scene scene;
  SceneObjects objects;
  GameManager gameManager;
  Score score;
  Car car;
  CoinManager coinManager;
  coin coinComponent;
  PowerUpManager powerUpManager;
  GameMenu gameMenu;
  MainMenu mainMenu;
  PauseMenu pauseMenu;
  Tutorial tutorial;
  SoundManager soundManager;
  AnalyticsManager analytics;
  SafeArea safeArea;

  void buildWorld();
  void buildHud();
  void wire();
};

void GameScene::Parts::buildWorld() {
  SceneObjects& o = objects;
  auto make = [this](const char* name, std::shared_ptr<const Model> model) {
    GameObject obj = scene.create(name);
    obj.setModel(std::move(model));
    return obj;
  };
  o.road1 = make("road1", models::road());
  o.road2 = make("road2", models::road());
  o.ground1 = make("ground1", models::ground());
  o.ground2 = make("ground2", models::ground());
  scene.create("roadCollider").setBodyShape(kRoadBody);

  o.car = make("car", models::playerCar());
  o.car.setBodyShape(kCarBody);
  // The car's visuals are modelled in the car's own axes and ride with it.
  auto onCar = [&](const char* name, std::shared_ptr<const Model> model) {
    GameObject obj = make(name, std::move(model));
    obj.setParent(o.car);
    return obj;
  };
  o.carMagnet = onCar("carMagnet", models::carMagnet());
  o.carRocket = onCar("carRocket", models::carRocket());
  o.frontFire = onCar("frontFire", models::frontFire());

  o.camera = scene.create("mainCamera");
  o.camera.setPosition(kCameraHome);
  o.camera.setRotation(kCameraHomeRotation);
  scene.camera = o.camera;
  scene.fieldOfView = 60.0f;

  auto makeTemplate = [&](const char* name, std::shared_ptr<const Model> model, const BodyShape& body) {
    GameObject t = make(name, std::move(model));
    t.setBodyShape(body);
    t.setActive(false);
    return t;
  };
  o.botCar = makeTemplate("botCar", models::trafficCar(), kTrafficBody);
  o.gasCan = makeTemplate("gasCan", models::fuelCan(), kFuelCanBody);
  o.coin = makeTemplate("coin", models::coin(), kPickupBody);
  o.diamond = makeTemplate("diamond", models::diamond(), kPickupBody);
  o.magnet = makeTemplate("magnet", models::magnetPickup(), kPickupBody);
  o.rocket = makeTemplate("rocket", models::rocketPickup(), kPickupBody);
}

void GameScene::Parts::buildHud() {
  GameObject hud = scene.create("gameMenu");
  scene.addWidget<Canvas>("gameMenu", hud);
  auto slot = [&](const char* name, float x) {
    GameObject obj = scene.create(name);
    obj.setParent(hud);
    scene.addWidget<Widget>(name, obj).rect = {{x, 0.86f}, {0.12f, 0.07f}};
    return obj;
  };
  auto image = [&](const char* name, GameObject slotObj, float x) -> Image& {
    Image& img = scene.addWidget<Image>(name, slotObj);
    img.rect = {{x, 0.87f}, {0.08f, 0.045f}};
    return img;
  };
  auto slider = [&](const char* name, GameObject slotObj, float x) -> Slider& {
    Slider& s = scene.addWidget<Slider>(name, slotObj);
    s.rect = {{x, 0.835f}, {0.11f, 0.012f}};
    return s;
  };
  gameMenu.power1 = slot("power1", 0.12f);
  gameMenu.power2 = slot("power2", 0.26f);
  gameMenu.power3 = slot("power3", 0.40f);
  gameMenu.p1Image = &image("p1Image", gameMenu.power1, 0.12f);
  gameMenu.p2Image = &image("p2Image", gameMenu.power2, 0.26f);
  gameMenu.p1Slider = &slider("p1Slider", gameMenu.power1, 0.12f);
  gameMenu.p2Slider = &slider("p2Slider", gameMenu.power2, 0.26f);
}

void GameScene::Parts::wire() {
  const SceneObjects& o = objects;
  GameManager& gm = gameManager;
  gm.score = &score;
  gm.carObj = o.car;
  gm.mainCamera = o.camera;
  gm.mainMenu = &mainMenu;
  gm.gameMenu = &gameMenu;
  gm.pauseMenu = &pauseMenu;
  gm.tutorial = &tutorial;
  gm.soundManager = &soundManager;
  gm.coinManager = &coinManager;
  gm.powerUpManager = &powerUpManager;
  gm.analytics = &analytics;
  gm.road1 = o.road1;
  gm.road2 = o.road2;
  gm.ground1 = o.ground1;
  gm.ground2 = o.ground2;
  gm.botCar = o.botCar;
  gm.gasCan = o.gasCan;
  gm.frontFire = o.frontFire;

  score.gameManager = &gm;
  score.powerUpManager = &powerUpManager;
  score.mainMenu = &mainMenu;
  score.gameMenu = &gameMenu;
  score.tutorial = &tutorial;

  car.mainCam = o.camera;
  car.gameManager = &gm;
  car.score = &score;
  car.soundManager = &soundManager;
  car.powerUpManager = &powerUpManager;
  car.tutorial = &tutorial;
  scene.onContact(o.car, [this](GameObject other) { car.onContact(other); });

  coinManager.coinObj = o.coin;
  coinManager.diamondObj = o.diamond;

  powerUpManager.magnet = o.magnet;
  powerUpManager.carRocketPower = o.rocket;
  powerUpManager.carMagnet = o.carMagnet;
  powerUpManager.carRocket = o.carRocket;
  powerUpManager.coinManager = &coinManager;
  powerUpManager.gameMenu = &gameMenu;
  powerUpManager.gameManager = &gm;

  gameMenu.powerUpManager = &powerUpManager;

  // Start steps run in this order. Nothing here needs another component's
  // start step first; the sound switches, once kept, load before the menus.
  scene.addComponent(gm);
  scene.addComponent(score);
  scene.addComponent(powerUpManager);
  scene.addComponent(coinManager);
  scene.addComponent(gameMenu);
  scene.addComponent(safeArea);
}

GameScene::GameScene(Store& store, SceneConfig config) : parts_(std::make_unique<Parts>(store, config)) {
  parts_->buildWorld();
  parts_->buildHud();
  parts_->wire();
  layOutScreens();
}

void GameScene::layOutScreens() {
  Scene& scene = parts_->scene;
  applyScreenLayout(scene);
  std::vector<Canvas*>& panels = parts_->safeArea.panels;
  panels.clear();
  for (const auto& w : scene.widgets())
    if (auto* c = dynamic_cast<Canvas*>(w.get())) panels.push_back(c);
}

GameScene::~GameScene() = default;

Scene& GameScene::scene() { return parts_->scene; }
const SceneObjects& GameScene::objects() const { return parts_->objects; }
GameManager& GameScene::gameManager() { return parts_->gameManager; }
Score& GameScene::score() { return parts_->score; }
Car& GameScene::car() { return parts_->car; }
CoinManager& GameScene::coinManager() { return parts_->coinManager; }
PowerUpManager& GameScene::powerUpManager() { return parts_->powerUpManager; }
GameMenu& GameScene::gameMenu() { return parts_->gameMenu; }
MainMenu& GameScene::mainMenu() { return parts_->mainMenu; }
PauseMenu& GameScene::pauseMenu() { return parts_->pauseMenu; }
Tutorial& GameScene::tutorial() { return parts_->tutorial; }
SoundManager& GameScene::soundManager() { return parts_->soundManager; }

void GameScene::placeCameraForRun() {
  GameObject cam = parts_->objects.camera;
  cam.setRotation(kCameraHomeRotation * eulerDegrees(24, 180, 0));
  cam.setPosition({0, 10, -14});
}

}  // namespace hh
