/*
 * Checks the window's state in a file of its own: writeWindowState puts it there and
 * readWindowState gives it back, or nullopt when there is none to be had. Neither reports failure
 * to its caller in any other way than through the log, so the tests read the logged lines beside
 * the result.
 */
#include "settings/window_state.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;

class WindowStateTest : public testing::Test {
 protected:
  // Worked out anew on each call, so the tests rely on the same folder giving the same path every
  // time.
  fs::path file() const { return windowStateFile(dir.path()); }
  std::vector<Log::Line> lines() { return log.take(); }
  test::TempDir dir;
  Log log;
};

TEST_F(WindowStateTest, WhatIsWrittenIsReadBackAndNoFileIsNoStateAndNoLine) {
  EXPECT_EQ(readWindowState(file(), log), std::nullopt);
  // One state has no place and the other a negative x. The file is not removed in between, so the
  // second write must replace the first.
  for (const WindowState& left : {WindowState{720, 1280, true}, WindowState{720, 1280, false, glm::ivec2{-40, 300}}}) {
    writeWindowState(file(), left, log);
    EXPECT_EQ(readWindowState(file(), log), left);
  }
  EXPECT_TRUE(lines().empty());
}

// A damaged file opens the default window with one line naming the file
// and what is wrong, and is moved aside whole, so that nothing is lost.
TEST_F(WindowStateTest, ADamagedFileIsOneLineAndKeptAside) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Here width, height and fullscreen must all be present, unlike in the settings file: the second
  // row lacks only fullscreen and counts as damaged. A bad place also rejects the whole file, not
  // just x and y.
  const std::vector<Case> cases{
      {"width = 720\nheight = \n", "line 2"},
      {"width = 720\nheight = 1280\n", "fullscreen"},
      {"width = 10\nheight = 1280\nfullscreen = false\n", "64"},
      {"width = 720\nheight = 99999\nfullscreen = false\n", "16384"},
      {"width = \"wide\"\nheight = 1280\nfullscreen = false\n", "width"},
      {"width = 720\nheight = 1280\nfullscreen = 1\n", "fullscreen"},
      {"width = 720\nheight = 1280\nfullscreen = false\nx = 10\n", "x and y"},
      {"width = 720\nheight = 1280\nfullscreen = false\nx = 10\ny = 2.5\n", "x and y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(file()) << c.text;
    EXPECT_EQ(readWindowState(file(), log), std::nullopt);
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0].error);
    EXPECT_NE(l[0].text.find(file().string()), std::string::npos) << l[0].text;
    EXPECT_NE(l[0].text.find(c.mentions), std::string::npos) << l[0].text;
    EXPECT_FALSE(fs::exists(file()));
    // Every case ends up under the same .damaged name, so a later damaged file has to replace the
    // earlier one.
    EXPECT_EQ(test::readFile(file().string() + ".damaged"), c.text);
  }
}

TEST_F(WindowStateTest, AFolderThatCannotHoldTheFileCostsOneLine) {
  fs::create_directory(file());  // a folder where the file should be: not even root can write it
  writeWindowState(file(), {720, 1280, false, std::nullopt}, log);
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].text.find("cannot be written"), std::string::npos) << l[0].text;
}

}  // namespace
}  // namespace hh
