/*
 * Opening the log shifts the earlier launches' files up one number, then starts an empty one.
 * Lines are then appended under a lock until the byte limit is reached. Trouble while opening
 * throws, but write reports nothing to its caller.
 */
#include "platform/logfile/log_file.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/printable.hpp"

namespace hh {

std::filesystem::path LogFile::fileOf(const std::filesystem::path& dir, int ago) {
  return dir / (ago == 0 ? std::string("highway-hop.log") : fmt::format("highway-hop.{}.log", ago));
}

LogFile::LogFile(const std::filesystem::path& dir, std::size_t mostBytes)
    : path_(fileOf(dir)), mostBytes_(mostBytes) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error)
    throw std::runtime_error(fmt::format("cannot make the log folder {}: {}", printable(dir.string()), error.message()));
  // Goes from the oldest down so that each name is free before it is taken: 3 replaces 4, then 2
  // becomes 3, and last 0 becomes 1. Counting up would overwrite logs not yet moved.
  for (int ago = kLaunchesKept - 1; ago > 0; --ago) {
    const std::filesystem::path from = fileOf(dir, ago - 1);
    if (!std::filesystem::exists(from, error)) continue;
    std::filesystem::rename(from, fileOf(dir, ago), error);
    if (error)
      throw std::runtime_error(
          fmt::format("cannot move the log {} aside: {}", printable(from.string()), error.message()));
  }
  file_.reset(std::fopen(path_.c_str(), "w"));
  if (!file_)
    throw std::runtime_error(
        fmt::format("cannot write the log file {}: {}", printable(path_.string()), std::strerror(errno)));
}

void LogFile::write(std::string_view line) {
  std::lock_guard lock(mutex_);
  // Tested before the line, which is never cut: with a limit of 100 and 90 written, a line of 20
  // still goes out whole.
  if (written_ >= mostBytes_) return;
  written_ += line.size();
  // A full disk loses lines of the log, never the game.
  std::fwrite(line.data(), 1, line.size(), file_.get());
  if (written_ >= mostBytes_)
    std::fputs(fmt::format("(the log of this launch stops here, at {} bytes)\n", written_).c_str(), file_.get());
  std::fflush(file_.get());
}

}  // namespace hh
