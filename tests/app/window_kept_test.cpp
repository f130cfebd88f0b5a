// The window opens as the player last left it, kept in the settings file
// among the player's own lines; a settings file that cannot be used or
// written costs one line and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/picture.hpp"
#include "support/run_binary.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class WindowKept : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  test::Run play(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"play", "--data-dir", data.string(), "--frames", "2", "--screenshot", shot.string()});
    return test::runGameInWindow(args, dir.path());
  }
  glm::ivec2 shotSize() const {
    const test::Picture pic = test::Picture::load(shot);
    return glm::ivec2{pic.width, pic.height};
  }
  // The game's error lines, without what the sound library says of the
  // machine's missing sound card.
  static int errorLines(const std::string& err) {
    int lines = 0;
    for (std::size_t at = err.find("[error]"); at != std::string::npos; at = err.find("[error]", at + 1)) ++lines;
    return lines;
  }
  void write(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  test::TempDir dir;
  const fs::path data = dir.path() / "data", shot = dir.path() / "shot.png";
  const fs::path config = dir.path() / "config", settings = config / "highway-hop" / "settings.toml";
  const test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.c_str()};
};

TEST_F(WindowKept, TheNextLaunchOpensAtTheSizeLeftKeptAmongThePlayersOwnLines) {
  ASSERT_EQ(play({"--width", "300", "--height", "500"}).exitCode, 0);
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500));
  EXPECT_THAT(test::readFile(settings), HasSubstr("[window]\nwidth = 300\nheight = 500\nfullscreen = false\n"));
  const test::Run again = play();
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500));
  EXPECT_EQ(again.err.find("window"), std::string::npos) << again.err;

  // Left on a display since unplugged, it opens centred on the one there is
  // (the virtual display is 1280 x 720), and is kept where it opened; the
  // player's comments and keys stay as they were.
  const std::string mine = "# my settings\n[banner]\ntext = \"Hop!\"  # short\n\n";
  write(settings, mine + "[window]  # where it was\nwidth = 300\nheight = 500\nfullscreen = false\nx = 5000 # far\ny = 100\n");
  ASSERT_EQ(play().exitCode, 0);
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500));
  EXPECT_EQ(test::readFile(settings),
            mine + "[window]  # where it was\nwidth = 300\nheight = 500\nfullscreen = false\nx = 490 # far\ny = 110\n");
}

// A damaged settings file opens the default window with the reader's one
// line, and is left byte for byte.
TEST_F(WindowKept, ADamagedSettingsFileIsOneLineAndLeftAsItIs) {
  const std::string damaged = "# mine\n[window]\nwidth = 300\nheight = [\n";
  write(settings, damaged);
  const test::Run run = play();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(shotSize(), glm::ivec2(540, 960));
  EXPECT_THAT(run.err, HasSubstr("settings " + settings.string() + ":4: key \"window.height\""));
  EXPECT_EQ(errorLines(run.err), 1) << run.err;
  EXPECT_EQ(test::readFile(settings), damaged);
}

// Where the game cannot keep its settings it plays on, and says so once.
TEST_F(WindowKept, AConfigFolderThatCannotBeWrittenIsOneLine) {
  write(config / "highway-hop", "not a folder");
  const test::Run run = play();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("the window's size and place are not kept"));
  EXPECT_EQ(errorLines(run.err), 1) << run.err;
  EXPECT_EQ(test::readFile(config / "highway-hop"), "not a folder");
}

// The window an earlier build kept in the data folder opens once, goes into
// the settings, and the file it was in is left for the player.
TEST_F(WindowKept, TheEarlierWindowFileIsReadOnceAndLeftAlone) {
  const std::string earlier = "fullscreen = false\nheight = 500\nwidth = 300\nx = 100\ny = 50\n";
  write(data / "window.toml", earlier);
  write(settings, "# mine\n");
  ASSERT_EQ(play().exitCode, 0);
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500));
  EXPECT_THAT(test::readFile(settings), HasSubstr("# mine\n\n"));
  EXPECT_THAT(test::readFile(settings), HasSubstr("[window]\nwidth = 300\nheight = 500\n"));
  EXPECT_EQ(test::readFile(data / "window.toml"), earlier);

  write(data / "window.toml", "fullscreen = false\nheight = 400\nwidth = 200\n");
  ASSERT_EQ(play().exitCode, 0);
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500)) << "the settings' window, not the earlier file's";
}

}  // namespace
}  // namespace hh
