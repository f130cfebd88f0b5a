#pragma once
#include "platform/sdl/linked.hpp"

#include <filesystem>

#include "platform/log.hpp"

namespace hh::sdl {

// Adds the player's file of SDL mapping lines (a gamecontrollerdb.txt, one
// pad a line: GUID, name, its buttons and axes, "platform:Linux,") to SDL's
// own database and SDL_GAMECONTROLLERCONFIG, which SDL reads itself; a line
// for another system is skipped, as SDL does. A missing file is nothing to
// say. A file that cannot be read (a folder, a FIFO, over 8 MiB) or lines
// SDL cannot use (no platform, a GUID that is not 32 hex digits, a line SDL
// refuses) cost one error line naming the file and the first such line; the
// lines it could use are in, and the game plays on. Call with the game
// controller subsystem started, before any pad is opened.
void addPadMappings(const std::filesystem::path& file, Log& log);

}  // namespace hh::sdl
