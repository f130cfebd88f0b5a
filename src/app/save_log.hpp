#pragma once
#include <filesystem>

#include "platform/sqlite/sqlite_store.hpp"

namespace hh {

// Writes every save attempt of a store to a file, one JSON line each, as it
// happens: {"stage": "saving" | "saved" | "failed", "values": {...}}. Each
// line is handed to the system before the store goes on, so a tool that
// kills the game can tell which values it had been told were saved. The
// lines change nothing in the game.
class SaveLog {
 public:
  // Throws std::runtime_error when the file cannot be written.
  SaveLog(const std::filesystem::path& file, SqliteStore& store);
  ~SaveLog();
  SaveLog(const SaveLog&) = delete;
  SaveLog& operator=(const SaveLog&) = delete;

 private:
  int fd_ = -1;
  SqliteStore& store_;
};

}  // namespace hh
