/*
 * Checks the launch log by building LogFile objects in a temporary folder and reading the files
 * back from disk. Each construction stands for one launch of the game, so a loop of them pushes
 * the older logs back. Failure to make the folder is expected as a std::runtime_error out of the
 * constructor.
 */
#include "platform/logfile/log_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.hpp"

namespace hh {
namespace {

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, KeepsTheLastFiveLaunchesNewestFirst) {
  test::TempDir dir;
  const auto logs = dir.path() / "highway-hop";
  // Seven launches against five kept: launch 7 ends at 0 ago and launch 3 at 4 ago, while 1 and 2
  // are gone.
  for (int launch = 1; launch <= 7; ++launch) LogFile(logs).write("launch " + std::to_string(launch) + "\n");
  for (int ago = 0; ago < LogFile::kLaunchesKept; ++ago)
    EXPECT_EQ(contents(LogFile::fileOf(logs, ago)), "launch " + std::to_string(7 - ago) + "\n") << ago;
  EXPECT_EQ(LogFile::fileOf(logs, 1), logs / "highway-hop.1.log");
  EXPECT_FALSE(std::filesystem::exists(LogFile::fileOf(logs, LogFile::kLaunchesKept)));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logs), {}), LogFile::kLaunchesKept);
}

TEST(LogFile, ALineIsOnDiskAsSoonAsItIsWritten) {
  test::TempDir dir;
  LogFile log(dir.path());
  log.write("first\n");
  EXPECT_EQ(contents(log.path()), "first\n");
}

TEST(LogFile, ALaunchWritesNoMoreThanItsShareAndSaysSo) {
  test::TempDir dir;
  LogFile log(dir.path(), 100);
  const std::string line(29, 'x');
  for (int i = 0; i < 10; ++i) log.write(line + "\n");
  // Each write is 30 bytes, so three make 90 and the fourth crosses the limit of 100: it goes in
  // whole, the notice follows once, and the other six writes leave nothing.
  EXPECT_EQ(contents(log.path()), line + "\n" + line + "\n" + line + "\n" + line + "\n" +
                                      "(the log of this launch stops here, at 120 bytes)\n");
}

TEST(LogFile, AFolderThatCannotBeMadeIsNamed) {
  test::TempDir dir;
  const auto file = dir.path() / "state";
  std::ofstream(file) << "a file where the folder should be";
  try {
    LogFile log(file / "highway-hop");
    FAIL() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((file / "highway-hop").string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(contents(file), "a file where the folder should be");
}

}  // namespace
}  // namespace hh
