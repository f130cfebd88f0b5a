/*
 * Assembles the game's one scene and ties its components together. GameScene owns a Parts, which
 * holds the scene, the object handles and the components by value. Construction goes in a fixed
 * order: Parts first, then buildWorld, which fills the handles, then wire, which copies them into
 * the components, builds screens and sounds, and registers the components for their start steps.
 * The components reach each other through plain pointers into Parts, so they all live and end
 * together.
 */
#include "scene/game_scene.hpp"

#include "audio/clips.hpp"
#include "audio/sound_manager.hpp"
#include "collectibles/coin_manager.hpp"
#include "collectibles/pickup_shapes.hpp"
#include "economy/score.hpp"
#include "platform/headless/null_advertising.hpp"
#include "platform/headless/null_analytics.hpp"
#include "powers/power_up_manager.hpp"
#include "run/camera_poses.hpp"
#include "run/car.hpp"
#include "run/car_tuning.hpp"
#include "run/game_manager.hpp"
#include "scene/models.hpp"
#include "scene/screens/all_screens.hpp"
#include "scene/screens/continue_button_look.hpp"
#include "scene/screens/game_over_look.hpp"
#include "scene/screens/shop_button_look.hpp"
#include "scene/world_look.hpp"
#include "screens/game_menu.hpp"
#include "screens/main.hpp"
#include "screens/main_menu.hpp"
#include "screens/pause_menu.hpp"
#include "screens/safe_area.hpp"
#include "screens/shop_menu.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {
// A road collider that never moves: the scrolling road pieces only look the part.
const BodyShape kRoadBody{BodyKind::Static, {30.0f, 0.5f, 300.0f}, {0, -0.5f, 0}, 0};
}  // namespace

// Members are built in the order they are declared here and destroyed in reverse, whatever the
// order of the initialiser list. The components point at one another inside this struct, so it
// must stay at one address; GameScene keeps it on the heap for its whole life.
struct GameScene::Parts {
  Parts(Store& store, std::unique_ptr<Physics> physics, SceneConfig config, const SceneServices& services)
      : settings(services.settings),
        scene(store, std::move(physics), config),
        gameManager(scene),
        score(scene),
        coinManager(scene),
        powerUpManager(scene),
        gameMenu(scene),
        mainMenu(scene),
        pauseMenu(scene),
        shopMenu(scene),
        tutorial(scene),
        soundManager(scene),
        adManager(scene, services.ads ? *services.ads : nullAds),
        analytics(scene, services.analytics ? *services.analytics : nullAnalytics),
        main(scene),
        safeArea(scene) {
    // Passed on as given, null included, which is the case of a game without sound.
    scene.setAudioOutput(services.audio);
  }

  // A copy, unlike the services, which are borrowed by pointer.
  Settings settings;
  // Stand-ins for services not given; they outlive the scene.
  NullAdvertising nullAds;
  NullAnalytics nullAnalytics;

  // Must stay above the components: those constructed with it are then made after it and destroyed
  // before it.
  Scene scene;
  // Empty handles until buildWorld has run.
  SceneObjects objects;
  GameManager gameManager;
  Score score;
  Car car;
  CoinManager coinManager;
  PowerUpManager powerUpManager;
  GameMenu gameMenu;
  MainMenu mainMenu;
  PauseMenu pauseMenu;
  ShopMenu shopMenu;
  Tutorial tutorial;
  SoundManager soundManager;
  AdManager adManager;
  AnalyticsManager analytics;
  Main main;
  SafeArea safeArea;
  ShopButtonLook shopButtonLook;
  // Takes the scene here because the constructor's initialiser list does not name it.
  GameOverLook gameOverLook{scene};
  ContinueButtonLook continueButtonLook;

  void buildWorld();
  void wire();
  void wireScreens();
  void buildSounds();
};

// Creates the objects and keeps their handles in `objects`. It must come before wire, which copies
// those handles; a component wired earlier would hold empty ones.
void GameScene::Parts::buildWorld() {
  SceneObjects& o = objects;
  auto make = [this](const char* name, std::shared_ptr<const Model> model) {
    GameObject obj = scene.create(name);
    obj.setModel(std::move(model));
    return obj;
  };
  o.road1 = make("road1", models::road());
  o.road2 = make("road2", models::road());
  // The run scrolls two road pieces; copies riding on them, two spacings
  // ahead and behind, carry the road out into the haze and back past the
  // menu's camera. The ground has no road of its own under them: a software
  // GPU pays for every pixel of a road the pieces hide.
  for (GameObject piece : {o.road1, o.road2})
    for (float spacings : {-2.0f, 2.0f}) {
      // With the two pieces one spacing of 131 apart, at 0 and 131, the copies lie at -262, 262,
      // -131 and 393, which makes six pieces end to end. The copy is placed from its piece's
      // position first and tied to the piece afterwards.
      GameObject copy = make("roadCopy", models::road());
      copy.setPosition(piece.position() + glm::vec3{0.0f, 0.0f, spacings * gameManager.roadSpacing()});
      copy.setParent(piece);
    }
  o.ground1 = make("ground1", models::ground());
  o.ground2 = make("ground2", models::ground());
  // Has a body but no model, so it takes part in the physics without being drawn.
  scene.create("roadCollider").setBodyShape(kRoadBody);

  o.car = make("car", models::playerCar());
  o.car.setBodyShape(kCarBody);
  // The car's visuals are modelled in the car's own axes and ride with it.
  auto onCar = [&](const char* name, std::shared_ptr<const Model> model) {
    GameObject obj = make(name, std::move(model));
    obj.setParent(o.car);
    return obj;
  };
  // These three are switched on and off by others: wire gives the magnet and rocket to the
  // PowerUpManager and the fire to the GameManager, which lights it at a crash and puts it out
  // when the run continues.
  o.carMagnet = onCar("carMagnet", models::carMagnet());
  o.carRocket = onCar("carRocket", models::carRocket());
  o.frontFire = onCar("frontFire", models::frontFire());

  o.camera = scene.create("mainCamera");
  o.camera.setPosition(kCameraHome);
  o.camera.setRotation(kCameraHomeRotation);
  // The scene and the GameManager get the same camera object, so moving it during a lane change
  // moves the view.
  scene.camera = o.camera;
  scene.look = gameWorldLook();

  // A template carries the model and body that its clones are to have, and is switched off so that
  // it does not itself appear on the road.
  auto makeTemplate = [&](const char* name, std::shared_ptr<const Model> model, const BodyShape& body) {
    GameObject t = make(name, std::move(model));
    t.setBodyShape(body);
    t.setActive(false);
    return t;
  };
  // Read once, while the templates are made, so the palette has to be settled before the scene is
  // built.
  const Palette palette = settings.palette;
  o.botCar = makeTemplate("botCar", models::trafficCar(palette), kTrafficBody);
  o.gasCan = makeTemplate("gasCan", models::fuelCan(palette), kFuelCanBody);
  o.coin = makeTemplate("coin", models::coin(palette), kPickupBody);
  o.diamond = makeTemplate("diamond", models::diamond(palette), kPickupBody);
  o.magnet = makeTemplate("magnet", models::magnetPickup(palette), kPickupBody);
  o.rocket = makeTemplate("rocket", models::rocketPickup(palette), kPickupBody);
}

// The scene owns the audio sources, and the SoundManager keeps their addresses; it must not use
// them after the scene is gone.
void GameScene::Parts::buildSounds() {
  SoundManager& s = soundManager;
  s.carJump = &scene.addAudioSource(std::string(clips::kJump));
  s.carSwipe = &scene.addAudioSource(std::string(clips::kSwipe));
  s.carCrash = &scene.addAudioSource(std::string(clips::kCrash));
  s.collectItemSound = &scene.addAudioSource(std::string(clips::kChime));
  s.backgroundMusic = &scene.addAudioSource(std::string(clips::kMusic), true);
  s.soundon = {"soundon"};
  s.soundoff = {"soundoff"};
  s.musicon = {"musicon"};
  s.musicoff = {"musicoff"};
}

// Components refer to each other in circles, such as GameManager to Score and back, so they cannot
// all be passed at construction and are linked here afterwards. A new pointer member in a
// component needs its line here or in wireScreens before the start steps run.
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
  // The templates that CreateBotCar and CreateGasCan spawn from.
  gm.botCar = o.botCar;
  gm.gasCan = o.gasCan;
  gm.frontFire = o.frontFire;

  score.gameManager = &gm;
  score.powerUpManager = &powerUpManager;
  score.mainMenu = &mainMenu;
  score.gameMenu = &gameMenu;
  score.tutorial = &tutorial;

  car.gameManager = &gm;
  car.score = &score;
  car.soundManager = &soundManager;
  car.powerUpManager = &powerUpManager;
  car.tutorial = &tutorial;
  // Car is not registered as a component below; contacts of the car object are what reach it from
  // here. The callback captures this Parts, which stays at its address.
  scene.onContact(o.car, [this](const Touched& other) { car.onContact(other); });

  coinManager.coinObj = o.coin;
  coinManager.diamondObj = o.diamond;

  powerUpManager.magnet = o.magnet;
  powerUpManager.carRocketPower = o.rocket;
  powerUpManager.carMagnet = o.carMagnet;
  powerUpManager.carRocket = o.carRocket;
  powerUpManager.coinManager = &coinManager;
  powerUpManager.gameMenu = &gameMenu;
  powerUpManager.gameManager = &gm;

  // Screens come before the canvas loop below, which can only gather widgets that already exist.
  wireScreens();
  buildSounds();

  // The banner is also built before the canvas loop, for the same reason.
  adManager.gameObject = scene.create("AdManager");
  adManager.banner = &screens::buildBanner(scene);
  adManager.applicationId = settings.applicationId;
  adManager.bannerAdUnit = settings.bannerAdUnit;

  shopButtonLook.shop = &shopMenu;
  continueButtonLook.hud = &gameMenu;
  // Picks the canvases out of all widgets made so far. A canvas created after this loop would be
  // missing from the safe area's panels.
  for (const auto& w : scene.widgets())
    if (auto* c = dynamic_cast<Canvas*>(w.get())) safeArea.panels.push_back(c);

  // Start steps run in this order. The HUD asks whether the tutorial runs,
  // so the tutorial reads its flag first; the sound switches must be loaded
  // before Main, the last, starts the music.
  scene.addComponent(gm);
  scene.addComponent(score);
  scene.addComponent(powerUpManager);
  scene.addComponent(soundManager);
  scene.addComponent(coinManager);
  scene.addComponent(tutorial);
  scene.addComponent(mainMenu);
  scene.addComponent(shopMenu);
  scene.addComponent(gameMenu);
  scene.addComponent(pauseMenu);
  scene.addComponent(main);
  scene.addComponent(adManager);
  scene.addComponent(analytics);
  scene.addComponent(safeArea);
  // Last, so that they see the screens' texts as this frame leaves them.
  scene.addComponent(shopButtonLook);
  scene.addComponent(gameOverLook);
  scene.addComponent(continueButtonLook);
}

// Called from wire, once buildWorld has made the camera that Main takes. The screens are built
// first; the rest only links components to each other.
void GameScene::Parts::wireScreens() {
  screens::buildScreens({scene, {mainMenu, shopMenu, gameMenu, pauseMenu, soundManager}});

  main.soundManager = &soundManager;
  main.gameManager = &gameManager;
  main.mainMenu = &mainMenu;
  main.shopMenu = &shopMenu;
  main.mainCamera = objects.camera;
  main.gameMenu = &gameMenu;
  main.pauseMenu = &pauseMenu;

  mainMenu.shopMenu = &shopMenu;
  mainMenu.main = &main;
  mainMenu.analytics = &analytics;

  // The link runs both ways: GameManager opens this menu in GameEnd, and the menu holds the
  // manager in turn.
  pauseMenu.gameManager = &gameManager;
  pauseMenu.gameMenu = &gameMenu;
  pauseMenu.score = &score;
  pauseMenu.main = &main;
  pauseMenu.analytics = &analytics;

  gameMenu.score = &score;
  gameMenu.gameManager = &gameManager;
  gameMenu.pauseMenu = &pauseMenu;
  gameMenu.tutorial = &tutorial;
  gameMenu.powerUpManager = &powerUpManager;
  gameMenu.analytics = &analytics;

  shopMenu.powerUpManager = &powerUpManager;
  shopMenu.score = &score;
  shopMenu.mainMenu = &mainMenu;

  tutorial.gameMenu = &gameMenu;
}

// Takes over the physics, while the store is passed by reference and stays the caller's. When the
// constructor returns, the components are linked and registered.
GameScene::GameScene(Store& store, std::unique_ptr<Physics> physics, SceneConfig config, SceneServices services)
    : parts_(std::make_unique<Parts>(store, std::move(physics), config, services)) {
  parts_->buildWorld();
  parts_->wire();
}

// Defined here and not in the header because destroying the unique_ptr needs the complete Parts
// type, which the header only declares.
GameScene::~GameScene() = default;

// The references point into Parts and hold until this GameScene is destroyed.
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
ShopMenu& GameScene::shopMenu() { return parts_->shopMenu; }
Main& GameScene::main() { return parts_->main; }
AnalyticsManager& GameScene::analytics() { return parts_->analytics; }
Tutorial& GameScene::tutorial() { return parts_->tutorial; }
SoundManager& GameScene::soundManager() { return parts_->soundManager; }
AdManager& GameScene::adManager() { return parts_->adManager; }

}  // namespace hh
