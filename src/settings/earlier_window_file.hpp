#pragma once
#include <filesystem>
#include <optional>

#include "platform/log.hpp"
#include "settings/window_state.hpp"

namespace hh {

// "window.toml" in the data folder, where the game kept the window before it
// went into the settings file.
std::filesystem::path earlierWindowFile(const std::filesystem::path& dataDir);

// The state kept in that file; none when there is no file. A file that is
// not TOML, holds a size off the range 64..16384 or a place that is not two
// whole numbers gives none and one error line naming it. The file is only
// ever read: nothing the game does touches it.
std::optional<WindowState> readEarlierWindowFile(const std::filesystem::path& file, Log& log);

}  // namespace hh
