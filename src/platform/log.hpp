#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace hh {

// The diagnostic log. Every line is also kept until taken, so that tests and
// the sim can read back the game's fixed lines word for word.
class Log {
 public:
  struct Line {
    bool error = false;
    std::string text;
  };

  explicit Log(bool echoToStderr = false);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view text);
  void error(std::string_view text);
  // The lines written since the last call, oldest first.
  std::vector<Line> take();

 private:
  struct Capture;
  std::shared_ptr<Capture> capture_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace hh
