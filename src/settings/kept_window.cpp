/*
 * Writes the window's state into the settings file by editing its text, and checks the result
 * before the file is touched. keepWindow reads and parses the file, has withWindow edit the text,
 * parses that again and hands it to replaceWhole, which swaps the file by a rename. A failure at
 * any of these steps leaves the old content in place and ends in one error line through notKept.
 */
#include "settings/kept_window.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/printable.hpp"
#include "platform/regular_file.hpp"
#include "settings/settings_file.hpp"
#include "settings/window_lines.hpp"

namespace hh {

namespace {

namespace fs = std::filesystem;

std::string lastError() { return std::strerror(errno); }

// Puts `bytes` in place of `file` at one stroke, with the file's mode; the
// reason when it could not.
std::optional<std::string> replaceWhole(const fs::path& file, const std::string& bytes) {
  // A file the player made read-only is theirs to keep as it is, though the
  // folder would let it be replaced.
  if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), W_OK) != 0) return "it is read-only";
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return fmt::format("its folder cannot be made ({})", error.message());
  // mkstemp fills in the X's within aside, which from then on names the new file. Being in the
  // same folder keeps the rename within one file system.
  std::string aside = file.string() + ".XXXXXX";
  const int fd = mkstemp(aside.data());
  if (fd < 0) return fmt::format("no file can be made beside it ({})", lastError());
  struct stat was {};
  // mkstemp makes its file with mode 0600, so the old file's permission bits are carried over
  // without its type bits; a new file gets 0644.
  const mode_t mode = stat(file.c_str(), &was) == 0 ? (was.st_mode & 07777) : 0644;
  std::optional<std::string> why;
  for (std::size_t done = 0; !why && done < bytes.size();) {
    // A short write goes on from done, and an interrupted one is tried again.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) why = fmt::format("it cannot be written ({})", lastError());
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (!why && fchmod(fd, mode) != 0) why = fmt::format("its mode cannot be kept ({})", lastError());
  if (!why && fsync(fd) != 0) why = fmt::format("it cannot be flushed to the disk ({})", lastError());
  if (close(fd) != 0 && !why) why = fmt::format("it cannot be written ({})", lastError());
  if (!why && rename(aside.c_str(), file.c_str()) != 0) why = fmt::format("it cannot be replaced ({})", lastError());
  if (why) {
    unlink(aside.c_str());
    return why;
  }
  // The rename itself lasts once the folder is on the disk.
  if (const int dir = open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return std::nullopt;
}

}  // namespace

void keepWindow(const fs::path& named, const WindowState& state, Log& log) {
  std::error_code error;
  const fs::path file = fs::is_symlink(named, error) ? fs::weakly_canonical(named, error) : named;
  auto notKept = [&](const std::string& why) {
    log.error(fmt::format("settings {}: {}; the window's size and place are not kept", printable(named.string()), why));
  };
  const FileRead read = readRegularFile(file, kMostSettingsBytes);
  if (read.result == FileRead::Result::Refused) return notKept(read.why);
  Log quiet;
  const SettingsFile before = parseSettings(read.bytes, file, quiet);
  if (!before.valid) return notKept("it cannot be read as settings, so it is left as it is");
  // A file without a [window] table has no window here, which equals no state, so it goes on to be
  // written.
  if (before.settings.window == state) return;
  const std::optional<std::string> edited = withWindow(read.bytes, state);
  // The edited text must parse to the old settings with just the window changed. When withWindow
  // gives none, the result counts as not valid, so the test below stops before it reads edited.
  SettingsFile after = edited ? parseSettings(*edited, file, quiet) : SettingsFile{Settings{}, false};
  Settings wanted = before.settings;
  wanted.window = state;
  if (!after.valid || after.settings != wanted || edited->size() > kMostSettingsBytes)
    return notKept("its [window] table is written in a way the game cannot change, so the file is left as it is");
  if (const std::optional<std::string> why = replaceWhole(file, *edited)) notKept(*why);
}

}  // namespace hh
