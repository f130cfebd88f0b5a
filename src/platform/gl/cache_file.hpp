#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace hh::gl {

// Files of the cache folder: what the game can make again, kept to start
// faster. The folder may be emptied or removed at any time.

// FNV-1a: names everything a kept file was made from.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
std::uint64_t hashOf(std::string_view bytes, std::uint64_t h = kHashStart);

// Writes the file aside and renames it into place, so that a game starting
// meanwhile never reads half a file; makes the folder when it is missing.
// A cache that cannot be written only costs time: nothing is thrown.
void keepFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace hh::gl
