#pragma once
#include <filesystem>
#include <optional>

#include "platform/log.hpp"

namespace hh {

// The window as the player left it: its size in points (while windowed) and
// whether it was fullscreen, kept across launches in the data folder.
struct WindowState {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// "window.toml" in the data folder.
std::filesystem::path windowStateFile(const std::filesystem::path& dataDir);

// The state kept in the file; none when there is no file. A file that is not
// TOML or holds a size off the range 64..16384 gives none and one error line,
// and is moved aside to "<file>.damaged" (kept, never deleted) so that the
// next write does not lose it.
std::optional<WindowState> readWindowState(const std::filesystem::path& file, Log& log);

// Writes the state; a folder that cannot hold it costs one error line, never
// the game.
void writeWindowState(const std::filesystem::path& file, const WindowState& state, Log& log);

}  // namespace hh
