#pragma once
#include "platform/logfile/linked.hpp"
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/log.hpp"

namespace hh {

// The log of this launch, in a folder that keeps the last few launches':
// highway-hop.log is this launch's, highway-hop.1.log the one before, and so
// on to highway-hop.4.log; opening a new one moves the others along and the
// oldest goes. Each line is on disk as soon as it is written, so a launch
// that crashes leaves its last lines. A launch writes at most mostBytes,
// then one line saying the rest was left out, so that a line repeated every
// frame cannot fill the disk.
class LogFile final : public LogOutput {
 public:
  static constexpr int kLaunchesKept = 5;
  static constexpr std::size_t kMostBytes = 8 << 20;

  // Throws std::runtime_error naming the folder or file and why, when the
  // folder cannot be made or the file cannot be written.
  explicit LogFile(const std::filesystem::path& dir, std::size_t mostBytes = kMostBytes);

  // The file of the launch `ago` launches before this one.
  static std::filesystem::path fileOf(const std::filesystem::path& dir, int ago = 0);
  const std::filesystem::path& path() const { return path_; }

  void write(std::string_view line) override;

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  std::filesystem::path path_;
  std::size_t mostBytes_;
  std::mutex mutex_;
  std::unique_ptr<std::FILE, Close> file_;
  std::size_t written_ = 0;
};

}  // namespace hh
