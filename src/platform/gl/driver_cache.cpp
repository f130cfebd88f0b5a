#include "platform/gl/driver_cache.hpp"

#include <fmt/format.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/printable.hpp"

namespace hh::gl {

namespace {

// Room for the cache's index (1.3 MB), what the game's shaders add to it,
// and whatever else the disk's other users write meanwhile.
constexpr std::uintmax_t kRoom = 64u << 20;

const char* set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? value : nullptr;
}

// Where Mesa keeps its cache, by the same rule Mesa follows.
std::filesystem::path driverCacheFolder() {
  for (const char* variable : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR"})
    if (const char* dir = set(variable)) return dir;
  if (const char* cache = set("XDG_CACHE_HOME")) return std::filesystem::path(cache) / "mesa_shader_cache";
  const char* home = set("HOME");
  if (!home)
    if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
  return std::filesystem::path(home ? home : "/") / ".cache" / "mesa_shader_cache";
}

// Free bytes where the folder is, or would be made.
std::uintmax_t freeBytes(std::filesystem::path folder) {
  std::error_code error;
  while (!std::filesystem::exists(folder, error) && folder.has_parent_path() && folder != folder.parent_path())
    folder = folder.parent_path();
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return 0;
  return static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
}

}  // namespace

bool driverKeepsShaders() { return !set("MESA_SHADER_CACHE_DISABLE") && !set("MESA_GLSL_CACHE_DISABLE"); }

std::string keepDriverCacheOnlyWithRoom() {
  // Older Mesa reads the older name.
  if (set("MESA_SHADER_CACHE_DISABLE") || set("MESA_GLSL_CACHE_DISABLE")) return {};
  const std::filesystem::path folder = driverCacheFolder();
  const std::uintmax_t free = freeBytes(folder);
  if (free >= kRoom) return {};
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
  return fmt::format("The GL driver's shader cache in {} is off this launch: its disk has {} KiB free", printable(folder.string()),
                     free >> 10);
}

}  // namespace hh::gl
