#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace hh {

// A file of the game's own read whole: its settings, a kept cache, a font.
struct FileRead {
  enum class Result { Read, Missing, Refused };
  Result result = Result::Missing;
  std::string bytes;  // what was read
  std::string why;    // when refused: "is a folder", "is larger than 1048576 bytes", ...
};

// Reads a regular file of at most `most` bytes without ever waiting on it:
// it is opened without blocking, so that a FIFO in its place cannot hold
// the game, checked to be a regular file before a byte is read (a folder, a
// FIFO or a device such as /dev/zero is refused), and never read past the
// cap.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t most);

}  // namespace hh
