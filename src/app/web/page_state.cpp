#include "app/web/page_state.hpp"

#include <nlohmann/json.hpp>

#include "economy/saved_keys.hpp"
#include "platform/ui/layout.hpp"
#include "run/game_manager.hpp"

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
      const glm::vec2 c = ui::boxOf(*button, scene.screen).centre();
      buttons[button->name()] = {c.x, c.y};
    }
  }
  s["screens"] = screens;
  s["buttons"] = buttons;
  s["gameStarted"] = gm.gameStarted();
  s["paused"] = gm.gamePaused();
  s["lane"] = gm.laneState();
  s["carX"] = gm.carObj.position().x;
  // The sound switches as saved, under their keys.
  for (std::string_view key : {kIsSoundKey, kIsMusicKey}) s[std::string(key)] = store.getInt(key, 1);
  s["size"] = {scene.screen.size.x, scene.screen.size.y};
  return s.dump();
}

}  // namespace hh
