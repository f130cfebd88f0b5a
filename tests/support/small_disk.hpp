#pragma once
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace hh::test {

// A real file system of its own, small enough to fill: a tmpfs mounted on a
// folder for as long as this lives. Mounting needs root (as the CI machine
// runs the tests); where it is refused, mounted() says why and the test
// skips. A full disk is a file system's own behaviour (every write, the
// shared index's pages, a file's first block refused), which no limit on
// this process stands in for.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path folder, const std::string& size) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) != 0)
      why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (why_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return why_.empty(); }
  const std::string& whyNot() const { return why_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Takes every free block, with a file of its own beside what is there.
  void fill() {
    std::ofstream filler(folder_ / ".filler", std::ios::binary | std::ios::app);
    const std::vector<char> block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  // Gives back what fill() took.
  void makeRoom() {
    std::error_code ignored;
    std::filesystem::remove(folder_ / ".filler", ignored);
  }
  // Remounted read-only, or writable again.
  bool setReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", folder_.c_str(), "tmpfs", flags, nullptr) == 0;
  }

 private:
  std::filesystem::path folder_;
  std::string why_;
};

}  // namespace hh::test
