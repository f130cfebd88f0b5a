#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>

#include "platform/log.hpp"

namespace hh {

// The window as the player left it: its size and place in points (while
// windowed) and whether it was fullscreen, kept across launches in the data
// folder. A file without a place opens the window centred.
struct WindowState {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::optional<glm::ivec2> position = std::nullopt;
  bool operator==(const WindowState&) const = default;
};

// "window.toml" in the data folder.
std::filesystem::path windowStateFile(const std::filesystem::path& dataDir);

// The state kept in the file; none when there is no file. A file that is not
// TOML, holds a size off the range 64..16384 or a place that is not two whole
// numbers gives none and one error line,
// and is moved aside to "<file>.damaged" (kept, never deleted) so that the
// next write does not lose it.
std::optional<WindowState> readWindowState(const std::filesystem::path& file, Log& log);

// Writes the state; a folder that cannot hold it costs one error line, never
// the game.
void writeWindowState(const std::filesystem::path& file, const WindowState& state, Log& log);

}  // namespace hh
