/*
 * Finds the assets folder by following Linux's /proc link to the running binary, so the working
 * directory plays no part.
 */
#include "platform/assets.hpp"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace hh {

std::filesystem::path assetsDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot tell where the game's binary is: " + error.message());
  const std::filesystem::path bin = exe.parent_path();
  // For /opt/hh/bin/game these are /opt/hh/bin/assets, /opt/hh/assets and
  // /opt/hh/share/highway-hop; the first that exists wins.
  const std::array<std::filesystem::path, 3> places{bin / "assets", bin.parent_path() / "assets",
                                                    bin.parent_path() / "share" / "highway-hop"};
  // A missing place is skipped, but one that cannot be examined throws filesystem_error here.
  for (const auto& dir : places)
    if (std::filesystem::is_directory(dir)) return dir;
  throw std::runtime_error(fmt::format("the game's assets are missing: none of {}, {} or {} is a folder",
                                       places[0].string(), places[1].string(), places[2].string()));
}

}  // namespace hh
