/*
 * Writes small window files into a temporary folder and checks what readEarlierWindowFile makes of
 * them: a WindowState, or nothing plus one error line. The tests also compare the file's text
 * afterwards, because reading must not change it.
 */
#include "settings/earlier_window_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;

class EarlierWindowFileTest : public testing::Test {
 protected:
  // The path comes from earlierWindowFile itself, so the tests do not depend on the file's name.
  fs::path file() const { return earlierWindowFile(dir.path()); }
  // Taking empties the log, which lets a loop count the lines of each case separately.
  std::vector<Log::Line> lines() { return log.take(); }
  test::TempDir dir;
  Log log;
};

TEST_F(EarlierWindowFileTest, WhatTheEarlierBuildWroteIsReadAndNoFileIsNoStateAndNoLine) {
  EXPECT_EQ(readEarlierWindowFile(file(), log), std::nullopt);
  struct Case {
    const char* text;
    WindowState state;
  };
  // Without x and y the state has no position; with both it has one, and negative values such as x
  // = -40 are kept.
  const std::vector<Case> cases{
      {"# The game's window as it was last left; the game rewrites this file.\n"
       "fullscreen = true\nheight = 1280\nwidth = 720\n",
       WindowState{720, 1280, true}},
      {"fullscreen = false\nheight = 1280\nwidth = 720\nx = -40\ny = 300\n",
       WindowState{720, 1280, false, glm::ivec2{-40, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The temporary stream closes at the end of this statement, so the text is on file before it
    // is read; opening it also clears the previous case.
    std::ofstream(file()) << c.text;
    EXPECT_EQ(readEarlierWindowFile(file(), log), c.state);
    EXPECT_EQ(test::readFile(file()), c.text);
  }
  EXPECT_TRUE(lines().empty());
}

// A damaged file opens the default window with one line naming the file
// and what is wrong, and is left as it is.
TEST_F(EarlierWindowFileTest, ADamagedFileIsOneLineAndLeftAsItIs) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Each row pairs a fault with a word the line must contain. A width of 10 has to bring up 64 and
  // a height of 99999 has to bring up 16384, while x without y, or a fractional y, names both
  // keys.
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
    EXPECT_EQ(readEarlierWindowFile(file(), log), std::nullopt);
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0].error);
    EXPECT_NE(l[0].text.find(file().string()), std::string::npos) << l[0].text;
    EXPECT_NE(l[0].text.find(c.mentions), std::string::npos) << l[0].text;
    EXPECT_EQ(test::readFile(file()), c.text);
  }
}

TEST_F(EarlierWindowFileTest, AFolderInItsPlaceIsOneLine) {
  // Something does exist at the path here, so unlike a missing file it costs a line.
  fs::create_directory(file());
  EXPECT_EQ(readEarlierWindowFile(file(), log), std::nullopt);
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].text.find("folder"), std::string::npos) << l[0].text;
}

}  // namespace
}  // namespace hh
