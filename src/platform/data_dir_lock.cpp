#include "platform/data_dir_lock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

#include "platform/data_dir.hpp"
#include "platform/printable.hpp"

namespace hh {

namespace {

bool writable(const std::filesystem::path& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// Whether the game could save in the folder: a store to write, or room to
// make one.
bool storeWritable(const std::filesystem::path& dataDir) {
  std::error_code ignored;
  const std::filesystem::path store = preferencesFile(dataDir);
  if (std::filesystem::exists(store, ignored)) return writable(store);
  return std::filesystem::is_directory(dataDir, ignored) && writable(dataDir);
}

}  // namespace

DataDirLock DataDirLock::take(const std::filesystem::path& dataDir) {
  std::error_code ignored;
  std::filesystem::create_directories(dataDir, ignored);
  const std::filesystem::path file = lockFile(dataDir);
  // A lock needs no writing: where the file may only be read, a read-only
  // descriptor holds it as well. Neither open waits on what stands there.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  int why = errno;
  // The file itself stays: removing a lock file lets a third copy lock a new
  // file while the second still holds the old one.
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return DataDirLock(fd);
  if (fd >= 0) {
    why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      throw DataDirRefused("the game is already running on the data folder " + printable(dataDir.string()) +
                           "; close it first, or use another folder with --data-dir");
    }
  }
  if (storeWritable(dataDir)) {
    throw DataDirRefused("the data folder " + printable(dataDir.string()) + " cannot be locked (" +
                         printable(file.string()) + ": " + std::strerror(why) +
                         "), and a second copy of the game on it could write over this one's saves; make the lock "
                         "file readable, or use another folder with --data-dir");
  }
  return DataDirLock(-1);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace hh
