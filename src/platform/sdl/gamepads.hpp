#pragma once
#include "platform/sdl/linked.hpp"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/log.hpp"

namespace hh::sdl {

// The gamepads plugged in, each open through SDL's game controller API for
// as long as it stays plugged in (opened at its SDL_CONTROLLERDEVICEADDED,
// closed at its SDL_CONTROLLERDEVICEREMOVED), so that their buttons and
// sticks arrive as controller events for InputCollector. The mappings are
// SDL's own database, the player's SDL_GAMECONTROLLERCONFIG, which SDL
// reads when the subsystem starts, and the lines of `mappings` when it is
// there (see pad_mappings.hpp), said in `log`. Where SDL has no game
// controller support, no pad is ever opened and the game plays on without
// one.
class Gamepads {
 public:
  Gamepads(const std::filesystem::path& mappings, Log& log);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  void handle(const SDL_Event& event);
  int open() const { return static_cast<int>(pads_.size()); }

 private:
  struct Close {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
  };
  bool started_ = false;
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, Close>> pads_;
};

}  // namespace hh::sdl
