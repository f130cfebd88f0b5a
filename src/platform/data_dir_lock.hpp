#pragma once
#include <filesystem>
#include <stdexcept>

namespace hh {

// Another copy of the game holds the data folder.
struct DataDirInUse : std::runtime_error {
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
  // Makes the folder if needed. Throws DataDirInUse when another process
  // holds it. A folder where no lock file can be made gives an empty hold:
  // the store cannot save there either, and says so itself.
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
