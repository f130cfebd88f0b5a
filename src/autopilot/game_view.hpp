#pragma once

namespace hh {

class Scene;
class GameManager;
class Score;
class PowerUpManager;
class GameMenu;

namespace autopilot {

// What the autopilot reads of the game: the road, the car and the HUD as a
// player sees them, and the forecasts the components offer of their rules.
struct GameView {
  Scene& scene;
  GameManager& run;
  Score& score;
  PowerUpManager& powers;
  GameMenu& hud;
};

}  // namespace autopilot
}  // namespace hh
