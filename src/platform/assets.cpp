#include "platform/assets.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace hh {

std::filesystem::path assetsDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot tell where the game's binary is: " + error.message());
  const std::filesystem::path beside = exe.parent_path() / "assets";
  const std::filesystem::path above = exe.parent_path().parent_path() / "assets";
  for (const auto& dir : {beside, above})
    if (std::filesystem::is_directory(dir)) return dir;
  throw std::runtime_error(fmt::format("the game's assets are missing: neither {} nor {} is a folder", beside.string(),
                                       above.string()));
}

}  // namespace hh
