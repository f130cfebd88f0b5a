// The window opens as the player last left it, from the data folder, and a
// damaged record of it costs one line and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/picture.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

TEST(WindowKept, TheNextLaunchOpensAtTheSizeLeftAndADamagedRecordIsOneLine) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  test::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const fs::path shot = dir.path() / "shot.png";
  auto play = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"play", "--data-dir", data, "--frames", "2", "--screenshot", shot.string()});
    return test::runGameInWindow(args, dir.path());
  };
  auto shotSize = [&] {
    const test::Picture pic = test::Picture::load(shot);
    return glm::ivec2{pic.width, pic.height};
  };

  ASSERT_EQ(play({"--width", "300", "--height", "500"}).exitCode, 0);
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500));
  const test::Run again = play({});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500));
  EXPECT_EQ(test::readFile(dir.path() / "stderr.txt").find("window"), std::string::npos);

  // Left on a display since unplugged, it opens centred on the one there is
  // (the virtual display is 1280 x 720), and is kept where it opened.
  const fs::path record = fs::path(data) / "window.toml";
  std::ofstream(record) << "width = 300\nheight = 500\nfullscreen = false\nx = 5000\ny = 100\n";
  ASSERT_EQ(play({}).exitCode, 0);
  EXPECT_EQ(shotSize(), glm::ivec2(300, 500));
  EXPECT_THAT(test::readFile(record), HasSubstr("x = 490"));
  EXPECT_THAT(test::readFile(record), HasSubstr("y = 110"));

  std::ofstream(record) << "width = 300\nheight = [\n";
  const test::Run damaged = play({});
  ASSERT_EQ(damaged.exitCode, 0) << damaged.err;
  EXPECT_EQ(shotSize(), glm::ivec2(540, 960));
  EXPECT_THAT(damaged.err, HasSubstr("window state " + record.string() + ": line 2"));
  EXPECT_EQ(test::readFile(record.string() + ".damaged"), "width = 300\nheight = [\n");
}

}  // namespace
}  // namespace hh
