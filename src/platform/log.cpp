#include "platform/log.hpp"

#include <algorithm>
#include <mutex>
#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "platform/printable.hpp"

namespace hh {

// Lines are written in the frame and taken between frames: the lines and
// their texts stay allocated from one frame to the next and are written
// over, so that a frame's log lines cost no allocation once the log has held
// as many, as long. Room for more lines than a frame writes, each longer
// than most, is made ahead in each storage the log writes into.
struct Log::Capture : spdlog::sinks::base_sink<std::mutex> {
  static constexpr std::size_t kLinesRoom = 16;
  static constexpr std::size_t kLineRoom = 120;

  Capture() { makeRoom(lines); }

  std::vector<Line> takeLines() {
    std::lock_guard lock(mutex_);
    std::vector<Line> taken(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(used));
    used = 0;
    return taken;
  }
  // The taker reads its lines while the next are written into the storage it
  // handed back.
  void takeLines(std::vector<Line>& into, std::size_t& count) {
    std::lock_guard lock(mutex_);
    std::swap(lines, into);
    count = used;
    used = 0;
    makeRoom(lines);
  }

 protected:
  std::vector<Line> lines;
  std::size_t used = 0;

  static void makeRoom(std::vector<Line>& storage) {
    while (storage.size() < kLinesRoom) storage.emplace_back().text.reserve(kLineRoom);
  }

  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (used == lines.size()) lines.emplace_back();
    Line& line = lines[used++];
    line.error = msg.level >= spdlog::level::err;
    line.text.assign(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}
};

namespace {

// Hands each line, as the terminal shows it, to an output. The output keeps
// a lock of its own besides, as the logs of a launch share it.
class OutputSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit OutputSink(std::shared_ptr<LogOutput> output) : output_(std::move(output)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    output_->write({line.data(), line.size()});
  }
  void flush_() override {}

 private:
  std::shared_ptr<LogOutput> output_;
};

}  // namespace

Log::Log(LogOptions options) : capture_(std::make_shared<Capture>()) {
  std::vector<spdlog::sink_ptr> sinks{capture_};
  if (options.terminal != LogOptions::Terminal::None) {
    auto terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    if (options.terminal == LogOptions::Terminal::Errors) terminal->set_level(spdlog::level::err);
    sinks.push_back(terminal);
  }
  if (options.output) sinks.push_back(std::make_shared<OutputSink>(std::move(options.output)));
  logger_ = std::make_shared<spdlog::logger>("highway-hop", sinks.begin(), sinks.end());
  logger_->set_level(spdlog::level::info);
}

Log::~Log() = default;

void Log::info(std::string_view text) { write(false, text); }
void Log::error(std::string_view text) { write(true, text); }

void Log::write(bool error, std::string_view text) {
  const spdlog::level::level_enum level = error ? spdlog::level::err : spdlog::level::info;
  // A line may quote a file name or a setting: whatever it holds reaches the
  // terminal and the log file escaped. Plain ASCII, the game's own lines,
  // goes as it is, with nothing allocated.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
  if (plain)
    logger_->log(level, "{}", text);
  else
    logger_->log(level, "{}", printable(text));
}

std::vector<Log::Line> Log::take() { return capture_->takeLines(); }

void Log::take(Taken& into) { capture_->takeLines(into.lines_, into.count_); }

}  // namespace hh
