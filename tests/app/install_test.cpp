// The game installed under a prefix of its own, as a packager or a player's
// `cmake --install` puts it, runs from there with nothing of the build tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/picture.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;

// Runs a shell command with its output in folder/out.txt; its exit code.
int shell(const std::string& command, const fs::path& folder) {
  const std::string line = command + " >" + test::quoted((folder / "out.txt").string()) + " 2>&1 </dev/null";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, TheInstalledGameHasItsMenuEntryIconsAndAssetsAndPlaysFromThePrefix) {
  test::TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  ASSERT_EQ(shell("cmake --install " + test::quoted(HH_BUILD_DIR) + " --prefix " + test::quoted(prefix.string()),
                  dir.path()),
            0)
      << test::readFile(dir.path() / "out.txt");

  for (const char* file : {"bin/highway-hop", "share/highway-hop/fonts/display.otf", "share/highway-hop/fonts/body.ttf",
                           "share/applications/invalid.highway_hop.HighwayHop.desktop",
                           "share/metainfo/invalid.highway_hop.HighwayHop.metainfo.xml",
                           "share/man/man6/highway-hop.6.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  // Each icon is as large as the folder it is in says.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const test::Picture icon = test::Picture::load(prefix / "share/icons/hicolor" / name / "apps/highway-hop.png");
    EXPECT_EQ(icon.width, size) << name;
    EXPECT_EQ(icon.height, size) << name;
  }
  const std::string desktop = test::readFile(prefix / "share/applications/invalid.highway_hop.HighwayHop.desktop");
  EXPECT_THAT(desktop, testing::HasSubstr("\nExec=highway-hop play\n"));
  EXPECT_THAT(desktop, testing::HasSubstr("\nIcon=highway-hop\n"));

  // The menu entry and the metainfo as software centres read them, together.
  ASSERT_EQ(shell("command -v appstreamcli", dir.path()), 0) << "appstreamcli is not installed (scripts/install-deps "
                                                                "installs it)";
  EXPECT_EQ(shell("appstreamcli validate-tree --no-net " + test::quoted(prefix.string()), dir.path()), 0)
      << test::readFile(dir.path() / "out.txt");

  const std::string installed = test::quoted((prefix / "bin/highway-hop").string());
  ASSERT_EQ(shell(installed + " --version", dir.path()), 0);
  EXPECT_EQ(test::readFile(dir.path() / "out.txt"), "highway-hop " HH_GAME_VERSION "\n");

  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  // The player's folders, all inside the test's own.
  const fs::path home = dir.path() / "home";
  std::string env = "HOME=" + test::quoted(home.string());
  for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    env += std::string(" ") + xdg + "=" + test::quoted((home / xdg).string());
  const fs::path shot = dir.path() / "shot.png";
  ASSERT_EQ(shell("cd " + test::quoted(dir.path().string()) + " && env " + env +
                      " xvfb-run -a -s '-screen 0 1280x720x24' " + installed + " play --frames 30 --screenshot " +
                      test::quoted(shot.string()),
                  dir.path()),
            0)
      << test::readFile(dir.path() / "out.txt");
  const test::Picture pic = test::Picture::load(shot);
  ASSERT_TRUE(pic.rgb) << "no picture at " << shot;
  EXPECT_EQ(pic.width, 540);
  EXPECT_EQ(pic.height, 960);
}

}  // namespace
}  // namespace hh
