#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace hh::test {

// A FIFO where a file should be. Code that opens it as a file waits for a
// writer for ever; a thread here notices a reader left waiting and lets it
// go (it opens the writing end and closes it, so the reader reads an empty
// file), so that the test of code that waits fails instead of hanging.
class FifoInPlace {
 public:
  explicit FifoInPlace(std::filesystem::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("cannot make a FIFO at " + path_.string());
    watch_ = std::thread([this] {
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Without blocking, the writing end opens only while a reader holds
        // the other. A file written over the FIFO since is no FIFO.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) waited_ = true;
        ::close(fd);
      }
    });
  }
  ~FifoInPlace() {
    stop_ = true;
    watch_.join();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  FifoInPlace(const FifoInPlace&) = delete;
  FifoInPlace& operator=(const FifoInPlace&) = delete;

  // Whether anything stood waiting to read it.
  bool aReaderWaited() const { return waited_; }

 private:
  std::filesystem::path path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> waited_{false};
  std::thread watch_;
};

}  // namespace hh::test
