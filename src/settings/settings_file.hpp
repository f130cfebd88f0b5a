#pragma once
#include <filesystem>
#include <string_view>

#include "platform/log.hpp"
#include "settings/settings.hpp"

namespace hh {

// What reading a settings file gave.
struct SettingsFile {
  Settings settings;
  // False when the file was there (or asked for) but could not be used.
  bool valid = true;
};

// Far more than any settings file the game's keys make.
inline constexpr std::size_t kMostSettingsBytes = 1 << 20;

// settings.toml in the default config folder.
std::filesystem::path defaultSettingsFile();

// Reads the file. A missing file gives the defaults, silently unless it was
// asked for by name (required). A file that cannot be read, is not a regular
// file (a folder, a FIFO, a device), is over 1 MiB, is not TOML, has a key
// the game does not know or a value of the wrong kind gives all the defaults
// and one error line naming the file, the line and the key.
SettingsFile readSettings(const std::filesystem::path& file, bool required, Log& log);

// The same for bytes already read from the file, which names them in the lines.
SettingsFile parseSettings(std::string_view bytes, const std::filesystem::path& file, Log& log);

}  // namespace hh
