#pragma once
#include <filesystem>

namespace hh {

// The folder of the game's assets (its fonts), found from the running
// binary: "assets" next to it or next to the folder it is in (the build
// tree, where the tests' binaries lie one folder down), or
// "../share/highway-hop" from it (an installed copy, under any prefix).
// Throws std::runtime_error naming every place looked at when none holds it.
std::filesystem::path assetsDir();

}  // namespace hh
