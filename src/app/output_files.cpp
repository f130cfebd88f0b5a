/*
 * Checks the files a command is to write before it writes them. checkOutputFiles() takes each
 * output in turn and throws invalid_argument at the first clash: inside a data folder, the same as
 * an input, the same as an earlier output, or not writable. Paths are compared after their links
 * are resolved, so two spellings of one place are caught.
 */
#include "app/output_files.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

#include "platform/printable.hpp"

namespace hh {

namespace fs = std::filesystem;

namespace {

// Where a path leads, its links followed as far as they exist.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  const fs::path canonical = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // equivalent() sees hard links to one file but needs the files to exist; comparing resolved
  // paths covers outputs that are not there yet.
  return fs::equivalent(a, b, error) || resolved(a) == resolved(b);
}

bool inside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = resolved(file).lexically_relative(resolved(folder));
  // For the folder /a/data, /a/data/x.png gives "x.png" and is inside, while /a/x.png gives
  // "../x.png" and is not. The folder itself gives "." and counts as inside.
  return !relative.empty() && *relative.begin() != "..";
}

[[noreturn]] void refuse(const OutputFile& output, const std::string& why) {
  throw std::invalid_argument(fmt::format("{} {} {}; choose another file", output.flag,
                                          printable(output.file.string()), why));
}

// Why the file cannot be written where it is, or empty.
std::string unwritable(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) return "is a folder";
  if (fs::exists(status)) return ::access(file.c_str(), W_OK) == 0 ? "" : "cannot be written";
  const fs::path folder = resolved(file).parent_path();
  if (!fs::is_directory(folder, error)) return "is in a folder that does not exist";
  // Creating a file needs both write and search permission on its folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "is in a folder that cannot be written";
  return {};
}

}  // namespace

void checkOutputFiles(const std::vector<OutputFile>& outputs, const std::vector<fs::path>& dataDirs,
                      const std::vector<fs::path>& inputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const OutputFile& output = outputs[i];
    for (const fs::path& dir : dataDirs)
      if (!dir.empty() && inside(output.file, dir))
        refuse(output, fmt::format("is in the data folder {}, which holds the saved game", printable(dir.string())));
    for (const fs::path& input : inputs)
      if (!input.empty() && sameFile(output.file, input))
        refuse(output, fmt::format("would write over {}, which is read", printable(input.string())));
    // Looks only at earlier outputs, so each pair is compared once and the later flag is the one
    // refused.
    for (std::size_t j = 0; j < i; ++j)
      if (sameFile(output.file, outputs[j].file)) refuse(output, "is also given to " + outputs[j].flag);
    if (const std::string why = unwritable(output.file); !why.empty()) refuse(output, why);
  }
}

}  // namespace hh
