/*
 * Opens and closes game controllers as SDL reports them plugged in or removed, holding each by its
 * instance id.
 */
#include "platform/sdl/gamepads.hpp"

#include "platform/sdl/pad_mappings.hpp"

namespace hh::sdl {

Gamepads::Gamepads(const std::filesystem::path& mappings, Log& log)
    : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
  if (started_ && !mappings.empty()) addPadMappings(mappings, log);
}

Gamepads::~Gamepads() {
  // The pads must close while the subsystem still runs; left to the member's own destruction, they
  // would close after it quit.
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::handle(const SDL_Event& e) {
  if (!started_) return;
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // which is the device's index here, and its instance id everywhere after.
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))].reset(pad);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // An id that was never opened erases nothing.
    pads_.erase(e.cdevice.which);
  }
}

}  // namespace hh::sdl
