#include "app/web/page_state.hpp"

#include <nlohmann/json.hpp>

#include "economy/saved_keys.hpp"
#include "platform/ui/layout.hpp"
#include "run/game_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

std::string pageState(GameScene& game, Store& store) {
  Scene& scene = game.scene();
  GameManager& gm = game.gameManager();
  nlohmann::ordered_json s;
  s["frame"] = scene.frameCount();
  auto screens = nlohmann::ordered_json::array();
  auto buttons = nlohmann::ordered_json::object();
  for (const auto& widget : scene.widgets()) {
    if (dynamic_cast<const Canvas*>(widget.get()) && widget->shown()) screens.push_back(widget->name());
    if (const auto* button = dynamic_cast<const Button*>(widget.get()); button && button->usable()) {
      const ui::Box box = ui::boxOf(*button, scene.screen);
      const glm::vec2 c = box.centre();
      buttons[button->name()] = {c.x, c.y, box.max.x - box.min.x, box.max.y - box.min.y};
    }
  }
  s["screens"] = screens;
  s["buttons"] = buttons;
  s["gameStarted"] = gm.gameStarted();
  s["paused"] = gm.gamePaused();
  s["lane"] = gm.laneState();
  s["carX"] = gm.carObj.position().x;
  s["tutorial"] = game.tutorial().isTutorial();
  s["tutorialGesture"] = game.tutorial().getSwipeDirection();
  s["tutorialWaiting"] = gm.tutorialWaiting();
  // What lies ahead of the car on the road, as [x, y, z]: the test steers
  // for a coin, and into the traffic, by it.
  const float carZ = gm.carObj.position().z;
  s["carZ"] = carZ;
  auto coins = nlohmann::ordered_json::array();
  for (const GameManager::CoinRow& row : gm.coins)
    for (const GameObject& coin : row)
      if (coin.tag() == "Coin" && coin.position().z > carZ)
        coins.push_back({coin.position().x, coin.position().y, coin.position().z});
  s["coins"] = coins;
  // Traffic from a car's length behind on: beside the car is in the way.
  auto traffic = nlohmann::ordered_json::array();
  for (const GameManager::BotRow& row : gm.bots)
    for (const GameObject& car : row)
      if (car && car.name() == "botCar" && car.position().z > carZ - 5)
        traffic.push_back({car.position().x, car.position().y, car.position().z});
  s["traffic"] = traffic;
  s[std::string(kTotalCoinKey)] = store.getInt(kTotalCoinKey, 0);
  // The sound switches as saved, under their keys.
  for (std::string_view key : {kIsSoundKey, kIsMusicKey}) s[std::string(key)] = store.getInt(key, 1);
  s["size"] = {scene.screen.size.x, scene.screen.size.y};
  return s.dump();
}

}  // namespace hh
