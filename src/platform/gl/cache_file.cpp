/*
 * Hashes bytes for naming cache files and writes such files so that they appear under their final
 * name by a rename.
 */
#include "platform/gl/cache_file.hpp"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace hh::gl {

// Passing an earlier result as h carries the hash on over further bytes.
std::uint64_t hashOf(std::string_view bytes, std::uint64_t h) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

void keepFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code failed;
  std::filesystem::create_directories(file.parent_path(), failed);
  // The process number keeps two running games from writing the same partial file.
  const std::filesystem::path aside = file.string() + ".part-" + std::to_string(getpid());
  bool written = false;
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    written = static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
  }
  if (written) std::filesystem::rename(aside, file, failed);
  if (!written || failed) std::filesystem::remove(aside, failed);
}

}  // namespace hh::gl
