#include "platform/data_dir.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace hh {

namespace {

// HOME is missing when the game is started by some launchers and services;
// the account's home from the user database is the same folder.
std::filesystem::path homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
  return std::filesystem::current_path();
}

// The game's folder in one of the XDG base folders: the variable's value
// when it is an absolute path (a relative one is invalid by the XDG rules and
// is ignored), else the given folder under home.
std::filesystem::path xdgFolder(const char* variable, const std::filesystem::path& underHome) {
  if (const char* xdg = std::getenv(variable); xdg && *xdg) {
    std::filesystem::path dir(xdg);
    if (dir.is_absolute()) return dir / "highway-hop";
  }
  return homeDir() / underHome / "highway-hop";
}

}  // namespace

std::filesystem::path defaultDataDir() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path defaultConfigDir() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path defaultCacheDir() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path defaultStateDir() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path preferencesFile(const std::filesystem::path& dataDir) { return dataDir / "preferences.db"; }

std::filesystem::path analyticsFile(const std::filesystem::path& dataDir) { return dataDir / "analytics.db"; }

std::filesystem::path lockFile(const std::filesystem::path& dataDir) { return dataDir / "preferences.db.lock"; }

}  // namespace hh
