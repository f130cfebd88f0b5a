/*
 * Opens the path, checks what was opened, then reads it in chunks until the end, giving back the
 * bytes or the reason for refusing. The checks ask the descriptor rather than the path, so they
 * hold for the very file that is read. Descriptor closes it on every way out.
 */
#include "platform/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace hh {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, perhaps after it had been given to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileRead refused(std::string why) { return {FileRead::Result::Refused, {}, std::move(why)}; }

std::string tooLarge(std::size_t most) { return "is larger than " + std::to_string(most) + " bytes"; }

}  // namespace

FileRead readRegularFile(const std::filesystem::path& file, std::size_t most) {
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    // Only a path that leads nowhere counts as missing, the default result; other failures, such
    // as a lack of permission, are refused with their reason.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return refused(std::string("cannot be opened (") + std::strerror(errno) + ")");
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return refused(std::string("cannot be read (") + std::strerror(errno) + ")");
  if (S_ISDIR(info.st_mode)) return refused("is a folder");
  if (!S_ISREG(info.st_mode)) return refused("is not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > most) return refused(tooLarge(most));
  FileRead read{FileRead::Result::Read, {}, {}};
  read.bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    // A signal interrupted the call before it read anything, so it is simply made again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (n == 0) return read;
    // It may have grown since it was looked at.
    if (read.bytes.size() + static_cast<std::size_t>(n) > most) return refused(tooLarge(most));
    read.bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace hh
