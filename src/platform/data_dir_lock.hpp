#pragma once
#include <filesystem>
#include <stdexcept>

namespace hh {

// The data folder cannot be held for this copy of the game: another copy
// holds it, or no lock can be had on a folder where the game would save.
struct DataDirRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An exclusive hold on a data folder for as long as it lives, through an
// advisory lock on a file beside the store. Two copies of the game on one
// folder would each write their own totals over the other's, and coins would
// be lost without a word; the second copy is refused instead. The lock goes
// with the process, however it ends, so a killed game never leaves the
// folder held.
class DataDirLock {
 public:
  // Makes the folder if needed. The lock is taken on a read-only descriptor
  // where that is all the lock file allows (another user's file, a folder in
  // its place). Throws DataDirRefused when another process holds the
  // folder, or when no lock can be had and the store there could be written.
  // A folder where nothing can be saved gives an empty hold: the store
  // cannot save there either, and says so itself.
  static DataDirLock take(const std::filesystem::path& dataDir);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  bool held() const { return fd_ >= 0; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace hh
