/*
 * Checks that keepWindow stores a window in the player's settings file without disturbing anything
 * else there. Tests prepare a file, call keepWindow, then read the result back through
 * readSettings or compare the raw text. Where the file cannot be used or written, they expect
 * exactly one error line and unchanged content; where keeping succeeds, they expect no line at
 * all.
 */
#include "settings/kept_window.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "settings/settings_file.hpp"
#include "support/as_player.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

namespace fs = std::filesystem;

class KeptWindowTest : public testing::Test {
 protected:
  fs::path file() const { return dir.path() / "settings.toml"; }
  // Binary mode writes the text byte for byte, and the stream is closed before the path is
  // returned.
  fs::path write(const std::string& text) const {
    std::ofstream(file(), std::ios::binary) << text;
    return file();
  }
  // Reads with a log of its own, so nothing said here is counted among the lines that keepWindow
  // is checked for.
  std::optional<WindowState> readBack(const fs::path& f) {
    Log quiet;
    const SettingsFile got = readSettings(f, true, quiet);
    EXPECT_TRUE(got.valid);
    return got.settings.window;
  }
  std::vector<Log::Line> lines() { return log.take(); }
  test::TempDir dir;
  Log log;
  const WindowState left{720, 1280, false, glm::ivec2{10, 20}};
};

TEST_F(KeptWindowTest, ThePlayersCommentsAndKeysStayAndTheWindowIsReadBack) {
  const std::string mine = "# my own settings\n[banner]\ntext = \"Hop!\" # short\n";
  write(mine);
  keepWindow(file(), left, log);
  EXPECT_EQ(readBack(file()), left);
  const std::string kept = test::readFile(file());
  // The player's text must remain as the unbroken start of the file, with the window after it.
  EXPECT_EQ(kept.substr(0, mine.size()), mine);
  // Moved again: only the numbers change.
  const WindowState moved{800, 600, false, glm::ivec2{-30, 40}};
  keepWindow(file(), moved, log);
  EXPECT_EQ(readBack(file()), moved);
  // The expected text is the first result with four pieces swapped, for example "x = 10" for "x =
  // -30". Replacing the first match is enough because the player's own text contains none of them;
  // a piece that is not found makes replace throw, which fails the test.
  std::string expected = kept;
  for (auto [from, to] : {std::pair{"720", "800"}, {"1280", "600"}, {"x = 10", "x = -30"}, {"y = 20", "y = 40"}})
    expected.replace(expected.find(from), std::string(from).size(), to);
  EXPECT_EQ(test::readFile(file()), expected);
  EXPECT_TRUE(lines().empty());
}

TEST_F(KeptWindowTest, AMissingFileIsMadeWithItsFolder) {
  // Neither config nor highway-hop exists yet, so both levels have to be made.
  const fs::path deep = dir.path() / "config" / "highway-hop" / "settings.toml";
  keepWindow(deep, left, log);
  EXPECT_EQ(readBack(deep), left);
  EXPECT_TRUE(lines().empty());
}

// Nothing is written when the file already holds the window as it is: the
// file is the very same one, not one renamed over it.
TEST_F(KeptWindowTest, AFileThatHoldsTheWindowAlreadyIsNotWritten) {
  keepWindow(write(""), left, log);
  // The word struct is needed because stat is also the name of the function called below. Renaming
  // a new file over the old one would change the inode number.
  struct stat was {}, is {};
  ASSERT_EQ(stat(file().c_str(), &was), 0);
  keepWindow(file(), left, log);
  ASSERT_EQ(stat(file().c_str(), &is), 0);
  EXPECT_EQ(was.st_ino, is.st_ino);
  EXPECT_TRUE(lines().empty());
}

TEST_F(KeptWindowTest, ADamagedFileIsLeftByteForByteWithOneLine) {
  using namespace std::string_literals;
  // The s suffix makes real strings, so the NUL in the last text is kept instead of ending it. The
  // others have a missing value, the key title, a width of 10, and an x without y.
  for (const std::string& text : {"[banner]\ntext = \n"s, "[banner]\ntitle = \"x\"\n"s, "[window]\nwidth = 10\n"s,
                                  "[window]\nx = 5\n"s, "[banner]\ntext = \"a\0b\"\n"s}) {
    SCOPED_TRACE(text);
    write(text);
    keepWindow(file(), left, log);
    EXPECT_EQ(test::readFile(file()), text);
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0].error);
    EXPECT_NE(l[0].text.find(file().string()), std::string::npos) << l[0].text;
    EXPECT_NE(l[0].text.find("left as it is"), std::string::npos) << l[0].text;
  }
  // Counts the folder's entries: only settings.toml may be there after all the cases.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no file left beside it";
}

// Not even root can write a file where a folder is, or make a folder where
// a file is.
TEST_F(KeptWindowTest, APlaceThatCannotBeWrittenCostsOneLine) {
  const fs::path folder = dir.path() / "folder.toml";
  fs::create_directory(folder);
  // This local name hides the fixture's file() for the rest of the test.
  const fs::path file = dir.path() / "file";
  std::ofstream(file) << "mine";
  for (const fs::path& where : {folder, file / "settings.toml"}) {
    SCOPED_TRACE(where);
    keepWindow(where, left, log);
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0].error);
    EXPECT_NE(l[0].text.find(where.string()), std::string::npos) << l[0].text;
    EXPECT_NE(l[0].text.find("not kept"), std::string::npos) << l[0].text;
  }
  EXPECT_EQ(test::readFile(file), "mine");
}

// A file the player made read-only stays as it is, though its folder would
// let it be replaced; so does one in a folder the player cannot write.
TEST_F(KeptWindowTest, AReadOnlyFileOrFolderIsLeftWithOneLine) {
  struct Case {
    fs::perms folder, file;
    const char* mentions;
  };
  // The first case has a writable folder around a file of mode 444. The second has a file open to
  // everyone in a folder of mode 755, where only the owner may create files.
  const std::vector<Case> cases{
      {fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "it is read-only"},
      {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
           fs::perms::others_exec,
       fs::perms::all, "no file can be made beside it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    const fs::path folder = dir.path() / "locked";
    // Clears away the previous case, so its modes and its file do not carry over.
    fs::remove_all(folder);
    fs::create_directory(folder);
    const fs::path settings = folder / "settings.toml";
    std::ofstream(settings) << "# mine\n";
    fs::permissions(settings, c.file);
    fs::permissions(folder, c.folder);
    // Another account can reach the file only if it may pass through every folder on the way, this
    // one included.
    fs::permissions(dir.path(), fs::perms::all);
    test::asPlayer([&] {
      Log mine;
      keepWindow(settings, left, mine);
      const auto l = mine.take();
      // A failed ASSERT here leaves only the lambda, not the test around it.
      ASSERT_EQ(l.size(), 1u);
      EXPECT_TRUE(l[0].error);
      EXPECT_NE(l[0].text.find(c.mentions), std::string::npos) << l[0].text;
    });
    EXPECT_EQ(test::readFile(settings), "# mine\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }
}

// A settings file kept elsewhere and linked in stays a link; its mode stays.
TEST_F(KeptWindowTest, ALinkIsFollowedAndTheModeKept) {
  const fs::path real = dir.path() / "dotfiles" / "settings.toml";
  fs::create_directory(real.parent_path());
  std::ofstream(real) << "# mine\n";
  // Mode 600 differs from the 644 a new file gets under the common umask 022, so a replacement
  // that did not carry the mode over would be noticed.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  // A relative target is resolved from the folder that holds the link, so this one leads to the
  // real file above.
  fs::create_symlink("dotfiles/settings.toml", file());
  keepWindow(file(), left, log);
  // is_symlink looks at the link itself, whereas status below follows a link to its target.
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(readBack(real), left);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace hh
