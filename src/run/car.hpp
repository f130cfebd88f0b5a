#pragma once
#include "platform/scene.hpp"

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

  // Runs when the car's body begins to touch another body. A traffic car
  // counts even when an earlier contact of the same step swept it away; a
  // pickup gone by then stays uncollected.
  void onContact(const Touched& other);
};

}  // namespace hh
