#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/picture.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;

int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

// A real run with the tutorial done, left alone until it crashes into the
// first traffic, shot frame by frame through the crash in the game's window.
class CrashLook : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    const test::Run seeded =
        test::runGame({"sim", "--seed", "1", "--frames", "0", "--data-dir", seededDir().string(), "--set", "istutorial=1"},
                      dir.path());
    ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
    std::ofstream(dir.path() / "start.jsonl") << R"({"frame": 1, "click": "startButton"})" << "\n";
    fs::copy(seededDir(), dir.path() / "traced", fs::copy_options::recursive);
    const test::Run traced = test::runGame({"sim", "--seed", "1", "--frames", "900", "--input",
                                            (dir.path() / "start.jsonl").string(), "--data-dir",
                                            (dir.path() / "traced").string(), "--trace", (dir.path() / "t.jsonl").string()},
                                           dir.path());
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    for (const std::string& line : test::readLines(dir.path() / "t.jsonl"))
      if (line.find("\"hasCollided\":true") != std::string::npos) {
        crash = std::stoi(line.substr(line.find(':') + 1));
        break;
      }
    ASSERT_GT(crash, 0) << "the run never crashed";
  }
  fs::path seededDir() const { return dir.path() / "seeded"; }

  // The picture of frame n of `play --autostart`, which presses start in its
  // first frame as the traced run did.
  test::Picture frame(int n) {
    const fs::path data = dir.path() / ("play" + std::to_string(n));
    fs::copy(seededDir(), data, fs::copy_options::recursive);
    const fs::path shot = dir.path() / ("frame" + std::to_string(n) + ".png");
    const test::Run run = test::runGame({"play", "--seed", "1", "--autostart", "--data-dir", data.string(), "--frames",
                                         std::to_string(n), "--screenshot", shot.string()},
                                        dir.path(), "xvfb-run -a -s '-screen 0 1600x2600x24' ");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return test::Picture::load(shot);
  }

  test::TempDir dir;
  int crash = 0;
};

// The frame of the crash flashes, the flash is over a few frames later;
// sparks fly out past the continue box, and are gone once they have fallen.
TEST_F(CrashLook, TheCrashFlashesAndThrowsSparksPastTheContinueBox) {
  const test::Picture before = frame(crash - 1), flash = frame(crash), after = frame(crash + 12),
                      sparks = frame(crash + 36), settled = frame(crash + 90);
  for (const test::Picture* p : {&before, &flash, &after, &sparks, &settled}) ASSERT_TRUE(p->rgb);
  // The far end of the road, over the continue box and under the HUD,
  // against the picture once the crash has settled.
  const glm::vec2 far{270, 200};
  EXPECT_GT(brightness(flash.at(far)), brightness(settled.at(far)) + 60);
  EXPECT_LT(std::abs(brightness(after.at(far)) - brightness(settled.at(far))), 12);
  EXPECT_GT(brightness(flash.at(far)), brightness(before.at(far)) + 60);
  // Below the box, beside the car (whose paint and flames are orange-red
  // too): the sparks' orange.
  const auto orange = [](const test::Picture& p) {
    int count = 0;
    for (int y = 640; y < 740; ++y)
      for (int x = 10; x < 420; ++x) {
        if (x > 190 && x < 350) continue;
        const glm::ivec3 c = p.at({x, y});
        if (c.r > 180 && c.g > 50 && c.g < c.r - 60 && c.b < c.g) ++count;
      }
    return count;
  };
  EXPECT_GT(orange(sparks), orange(settled) + 40) << orange(sparks) << " against " << orange(settled);
}

}  // namespace
}  // namespace hh
