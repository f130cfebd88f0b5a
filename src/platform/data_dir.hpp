#pragma once
#include <filesystem>

namespace hh {

// The folder the game keeps its files in: $XDG_DATA_HOME/highway-hop when
// XDG_DATA_HOME is an absolute path, else ~/.local/share/highway-hop. The
// folder may not exist yet; the store makes it on first use.
std::filesystem::path defaultDataDir();

// The folder of the game's settings file: $XDG_CONFIG_HOME/highway-hop when
// XDG_CONFIG_HOME is an absolute path, else ~/.config/highway-hop.
std::filesystem::path defaultConfigDir();

// The folder of files the game can make again, kept to start faster:
// $XDG_CACHE_HOME/highway-hop when XDG_CACHE_HOME is an absolute path, else
// ~/.cache/highway-hop. It may not exist yet.
std::filesystem::path defaultCacheDir();

// The folder of what the game records of its launches (the log):
// $XDG_STATE_HOME/highway-hop when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/highway-hop. It may not exist yet.
std::filesystem::path defaultStateDir();

// The player's preferences inside a data folder.
std::filesystem::path preferencesFile(const std::filesystem::path& dataDir);

// The analytics events waiting to be sent, inside a data folder.
std::filesystem::path analyticsFile(const std::filesystem::path& dataDir);

// The file whose lock holds a data folder for one copy of the game.
std::filesystem::path lockFile(const std::filesystem::path& dataDir);

}  // namespace hh
