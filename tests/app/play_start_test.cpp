// The start of play against whatever the machine puts in its way: odd files
// in place of its own, and a display that never answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/fifo_in_place.hpp"
#include "support/run_binary.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class PlayStart : public testing::Test {
 protected:
  fs::path cacheFolder() const { return dir.path() / "cache" / "highway-hop"; }
  // A few frames in a window, with the caches and the log in the test's own
  // folders; a start that hangs runs out of time.
  test::Run play(const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"play", "--frames", "3", "--data-dir", (dir.path() / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    return test::runGame(args, dir.path(), "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' ");
  }
  std::vector<std::string> errorLines() const {
    std::vector<std::string> errors;
    for (const std::string& line : test::readLines(dir.path() / "stderr.txt"))
      if (line.find("[error]") != std::string::npos) errors.push_back(line);
    return errors;
  }

  test::TempDir dir;
  test::ScopedEnv cache{"XDG_CACHE_HOME", (dir.path() / "cache").c_str()};
  test::ScopedEnv state{"XDG_STATE_HOME", (dir.path() / "state").c_str()};
};

// Nothing but a regular file is read as one of the game's files: a FIFO is
// never waited on, a folder or a device never read, and the game plays. A
// settings file that is not one is one line; a cache that is not one costs
// only the time to make it again.
TEST_F(PlayStart, PlaysWhateverStandsInPlaceOfItsFiles) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  ASSERT_EQ(play().exitCode, 0) << "the first launch, which fills the cache";
  std::vector<fs::path> programs;
  for (const auto& entry : fs::directory_iterator(cacheFolder()))
    if (entry.path().extension() == ".program") programs.push_back(entry.path());

  const fs::path settingsFolder = dir.path() / "settings-folder.toml";
  fs::create_directory(settingsFolder);
  std::vector<std::unique_ptr<test::FifoInPlace>> fifos;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> args;
    std::optional<std::string> line;  // the one error line, if any
  };
  const Case cases[] = {
      {"a FIFO as the UI atlas",
       [&] {
         fs::remove(cacheFolder() / "ui.atlas");
         fifos.push_back(std::make_unique<test::FifoInPlace>(cacheFolder() / "ui.atlas"));
       },
       {},
       std::nullopt},
      {"folders as the shader programs",
       [&] {
         for (const fs::path& p : programs) {
           fs::remove(p);
           fs::create_directory(p);
         }
       },
       {},
       std::nullopt},
      {"a FIFO as the settings",
       [&] { fifos.push_back(std::make_unique<test::FifoInPlace>(dir.path() / "fifo.toml")); },
       {"--settings", (dir.path() / "fifo.toml").string()},
       (dir.path() / "fifo.toml").string() + ": is not a regular file"},
      {"a folder as the settings", [] {}, {"--settings", settingsFolder.string()},
       settingsFolder.string() + ": is a folder"},
      {"/dev/zero as the settings", [] {}, {"--settings", "/dev/zero"}, "/dev/zero: is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    const test::Run run = play(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (c.line)
      EXPECT_THAT(errorLines(), testing::ElementsAre(HasSubstr(*c.line)));
    else
      EXPECT_THAT(errorLines(), testing::IsEmpty());
  }
  for (const auto& fifo : fifos) EXPECT_FALSE(fifo->aReaderWaited());
}

// A display that takes the connection and never answers: where SDL's own
// handler kept SIGTERM for a loop that never came, the game now ends at
// once, wherever its start is held up.
class SilentDisplay {
 public:
  SilentDisplay() {
    for (number_ = 900 + getpid() % 50; number_ < 1000; ++number_) {
      listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // The abstract name X clients try first: no file is made.
      const std::string name = "/tmp/.X11-unix/X" + std::to_string(number_);
      std::copy(name.begin(), name.end(), address.sun_path + 1);
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
      if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(listener_, 4) == 0) break;
      close(listener_);
      listener_ = -1;
    }
    if (listener_ < 0) return;
    accepting_ = std::thread([this] {
      for (int client; (client = accept(listener_, nullptr, nullptr)) >= 0;) {
        clients_.push_back(client);
        connected_ = true;
      }
    });
  }
  ~SilentDisplay() {
    if (listener_ < 0) return;
    shutdown(listener_, SHUT_RDWR);
    accepting_.join();
    close(listener_);
    for (int client : clients_) close(client);
  }
  SilentDisplay(const SilentDisplay&) = delete;
  SilentDisplay& operator=(const SilentDisplay&) = delete;
  bool listening() const { return listener_ >= 0; }
  std::string name() const { return ":" + std::to_string(number_); }
  bool connected() const { return connected_; }

 private:
  int number_ = 0;
  int listener_ = -1;
  std::vector<int> clients_;
  std::atomic<bool> connected_{false};
  std::thread accepting_;
};

TEST_F(PlayStart, SigtermEndsTheGameWhileItsStartIsHeldUp) {
  const SilentDisplay display;
  if (!display.listening()) GTEST_SKIP() << "no display number to take";
  const std::string data = (dir.path() / "data").string();
  const std::string output = (dir.path() / "game-output.txt").string();
  const pid_t game = fork();
  ASSERT_NE(game, -1);
  if (game == 0) {
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execl(HH_BINARY, HH_BINARY, "play", "--data-dir", data.c_str(), "--frames", "3", static_cast<char*>(nullptr));
    _exit(127);
  }
  using Clock = std::chrono::steady_clock;
  const auto waitFor = [](const std::function<bool()>& done, std::chrono::seconds limit) {
    for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(20)))
      if (done()) return true;
    return done();
  };
  int status = 0;
  const auto ended = [&] { return waitpid(game, &status, WNOHANG) == game; };
  EXPECT_TRUE(waitFor([&] { return display.connected(); }, std::chrono::seconds(30))) << "the game never reached the display";
  kill(game, SIGTERM);
  const bool endedBySigterm = waitFor(ended, std::chrono::seconds(10));
  if (!endedBySigterm) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
  }
  EXPECT_TRUE(endedBySigterm) << "SIGTERM did not end the game";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

}  // namespace
}  // namespace hh
