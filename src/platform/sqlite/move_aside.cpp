#include "platform/sqlite/move_aside.hpp"

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>

namespace hh {

namespace fs = std::filesystem;

namespace {

// The log and index files belong to the database they sit next to: left
// behind, they would be replayed into the fresh file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr const char* kAsideMark = ".corrupt-";
constexpr const char* kFilling = ".moving";

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool isThere(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// Moves whatever of the file and its companions is still in place into the
// folder being filled, the database last, then gives the folder its final
// name: a folder still marked as being filled is a move cut short.
fs::path moveInto(const fs::path& file, const fs::path& filling, std::error_code& error) {
  const std::string name = file.filename().string();
  for (const char* companion : kCompanions) {
    const fs::path from = file.string() + companion;
    if (isThere(from)) fs::rename(from, filling / (name + companion), error);
    if (error) return {};
  }
  if (isThere(file)) fs::rename(file, filling / name, error);
  if (error) return {};
  std::string done = filling.string();
  done.resize(done.size() - std::string_view(kFilling).size());
  fs::rename(filling, done, error);
  return error ? fs::path() : fs::path(done);
}

}  // namespace

fs::path moveAside(const fs::path& file, std::error_code& error) {
  const std::string base = file.string() + kAsideMark + utcStamp();
  std::string folder = base;
  for (int n = 2; isThere(folder) || isThere(folder + kFilling); ++n) folder = base + "-" + std::to_string(n);
  const fs::path filling = folder + kFilling;
  fs::create_directory(filling, error);
  return error ? fs::path() : moveInto(file, filling, error);
}

fs::path finishMoveAside(const fs::path& file, std::error_code& error) {
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string prefix = file.filename().string() + kAsideMark;
  // A folder that cannot be listed holds no move this game could finish.
  std::error_code listing;
  fs::directory_iterator entries(parent, listing);
  for (; !listing && entries != fs::directory_iterator(); entries.increment(listing)) {
    const fs::path found = entries->path();
    const std::string name = found.filename().string();
    std::error_code ignored;
    if (name.starts_with(prefix) && name.ends_with(kFilling) && entries->is_directory(ignored))
      return moveInto(file, found, error);
  }
  return {};
}

}  // namespace hh
