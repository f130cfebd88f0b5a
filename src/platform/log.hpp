#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace hh {

// Somewhere besides the terminal that a log's lines are also written (the
// launch's log file), shared by the logs of one launch.
class LogOutput {
 public:
  virtual ~LogOutput() = default;
  // One whole line, its end included. Any thread.
  virtual void write(std::string_view line) = 0;
};

// Where a log's lines go besides being kept until taken.
struct LogOptions {
  // Which of them stderr shows.
  enum class Terminal { None, Errors, All };
  Terminal terminal = Terminal::None;
  std::shared_ptr<LogOutput> output{};  // none: no other place
};

// The diagnostic log. Every line is also kept until taken, so that tests and
// the sim can read back the game's fixed lines word for word. A line's
// control characters are written as escapes (see printable.hpp).
class Log {
 public:
  struct Line {
    bool error = false;
    std::string text;
  };

  explicit Log(LogOptions options = {});
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Lines taken from a log, whose storage (their texts' included) goes back
  // and forth with the log's own from one taking to the next, so that taking
  // a frame's lines allocates nothing once both have held as many, as long.
  class Taken {
   public:
    std::span<const Line> lines() const { return {lines_.data(), count_}; }

   private:
    friend class Log;
    std::vector<Line> lines_;
    std::size_t count_ = 0;
  };

  void info(std::string_view text);
  void error(std::string_view text);
  // The lines written since the last call, oldest first.
  std::vector<Line> take();
  // The same into `into`, as they are written over what it held before.
  void take(Taken& into);

 private:
  void write(bool error, std::string_view text);

  struct Capture;
  std::shared_ptr<Capture> capture_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace hh
