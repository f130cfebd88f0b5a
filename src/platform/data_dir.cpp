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

}  // namespace

std::filesystem::path defaultDataDir() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path dir(xdg);
    if (dir.is_absolute()) return dir / "highway-hop";
  }
  return homeDir() / ".local" / "share" / "highway-hop";
}

std::filesystem::path defaultConfigDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    std::filesystem::path dir(xdg);
    if (dir.is_absolute()) return dir / "highway-hop";
  }
  return homeDir() / ".config" / "highway-hop";
}

std::filesystem::path defaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
    std::filesystem::path dir(xdg);
    if (dir.is_absolute()) return dir / "highway-hop";
  }
  return homeDir() / ".cache" / "highway-hop";
}

std::filesystem::path preferencesFile(const std::filesystem::path& dataDir) { return dataDir / "preferences.db"; }

std::filesystem::path lockFile(const std::filesystem::path& dataDir) { return dataDir / "preferences.db.lock"; }

}  // namespace hh
