#pragma once
#include "platform/game_object.hpp"

namespace hh {

class GameManager;
class Score;
class SoundManager;
class PowerUpManager;
class Tutorial;

// The player's car: tells what its body touched and dispatches on it.
class Car {
 public:
  GameManager* gameManager = nullptr;
  Score* score = nullptr;
  SoundManager* soundManager = nullptr;
  PowerUpManager* powerUpManager = nullptr;
  Tutorial* tutorial = nullptr;

  // Runs when the car's body begins to touch another body.
  void onContact(GameObject other);
};

}  // namespace hh
