#pragma once
#include <filesystem>

namespace hh {

// The folder of the game's assets (its fonts), found beside the running
// binary: "assets" next to it, or next to the folder it is in (where the
// tests' binary lies). Throws std::runtime_error naming both places when
// neither holds it.
std::filesystem::path assetsDir();

}  // namespace hh
