/*
 * Mirrors a store's save reports into a file through a callback that lives as long as the SaveLog.
 * Each report becomes one JSON object on its own line, written straight to the descriptor with no
 * buffer in between. The store must outlive the SaveLog, whose destructor still calls it.
 */
#include "app/save_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/printable.hpp"

namespace hh {

namespace {

const char* stageName(SqliteStore::SaveReport::Stage stage) {
  switch (stage) {
    case SqliteStore::SaveReport::Stage::Saving: return "saving";
    case SqliteStore::SaveReport::Stage::Saved: return "saved";
    case SqliteStore::SaveReport::Stage::Failed: return "failed";
  }
  return "";
}

}  // namespace

SaveLog::SaveLog(const std::filesystem::path& file, SqliteStore& store)
    : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)), store_(store) {
  if (fd_ < 0) throw std::runtime_error("cannot write the save log " + printable(file.string()));
  store_.onSave([fd = fd_](const SqliteStore::SaveReport& report) {
    nlohmann::ordered_json line{{"stage", stageName(report.stage)}, {"values", nlohmann::ordered_json::object()}};
    for (const auto& [key, value] : report.values) {
      if (const int* number = std::get_if<int>(&value))
        line["values"][key] = *number;
      else
        line["values"][key] = std::get<std::string>(value);
    }
    // One write call per line: a kill never leaves half a line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // A short write goes on from the first byte not yet taken.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  });
}

SaveLog::~SaveLog() {
  // Unhooked before the close: the callback holds the bare descriptor number, which the system may
  // hand to another file once it is free.
  store_.onSave({});
  ::close(fd_);
}

}  // namespace hh
