#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// One launch of the game in its window under a virtual display, with caches,
// settings and log of its own (a first launch), its one frame as a picture;
// gives the picture's bytes and the log.
struct Launch {
  std::string picture;
  std::string log;
};

Launch launch(const std::filesystem::path& dir, const std::string& flags, const std::string& warmUp) {
  const auto shot = dir / "shot.png";
  const std::string command = "XDG_CACHE_HOME=" + test::quoted((dir / "cache").string()) +
                              " XDG_CONFIG_HOME=" + test::quoted((dir / "config").string()) +
                              " XDG_STATE_HOME=" + test::quoted((dir / "state").string()) +
                              " xvfb-run -a -s '-screen 0 1280x720x24' " + test::quoted(HH_BINARY) +
                              " play --seed 3 " + flags + " --data-dir " + test::quoted((dir / "data").string()) +
                              " --frames 1 --screenshot " + test::quoted(shot.string()) + " --shader-warm-up " +
                              warmUp + " >/dev/null 2>" + test::quoted((dir / "err.txt").string()) + " </dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << test::readFile(dir / "err.txt");
  return {test::readFile(shot), test::readFile(dir / "state" / "highway-hop" / "highway-hop.log")};
}

// The warm-ups fill the driver's cache only: the first frame is the one
// drawn without them, to the byte, whether they draw, or fail, as it is drawn.
TEST(FirstFrameWarmUpTest, TheFirstFrameIsTheSameWithOrWithoutTheWarmUp) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  struct Case {
    const char* screen;
    std::string flags;
  };
  const std::vector<Case> cases = {{"the main menu", ""}, {"a run's start", "--autostart"}};
  const std::string failed = "a warm-up of the first frame's shaders stopped: it was told to fail";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    test::TempDir without, with, failing;
    const Launch alone = launch(without.path(), c.flags, "off");
    ASSERT_FALSE(alone.picture.empty());
    const Launch helped = launch(with.path(), c.flags, "auto");
    EXPECT_TRUE(helped.picture == alone.picture) << "the warm-ups changed the first frame";
    EXPECT_EQ(helped.log.find("warm-up"), std::string::npos) << helped.log;
    const Launch broken = launch(failing.path(), c.flags, "failing");
    EXPECT_TRUE(broken.picture == alone.picture) << "a failed warm-up changed the first frame";
    EXPECT_NE(broken.log.find(failed), std::string::npos) << broken.log;
  }
}

// Once a first frame was drawn with this GL, its code is in the driver's
// cache: the next launch starts no warm-up (one told to fail says nothing).
TEST(FirstFrameWarmUpTest, TheNextLaunchDoesNotWarmUp) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  test::TempDir dir;
  const std::string failed = "a warm-up of the first frame's shaders stopped";
  EXPECT_NE(launch(dir.path(), "", "failing").log.find(failed), std::string::npos);
  const Launch next = launch(dir.path(), "", "failing");
  EXPECT_FALSE(next.picture.empty());
  EXPECT_EQ(next.log.find(failed), std::string::npos) << next.log;
}

}  // namespace
}  // namespace hh
