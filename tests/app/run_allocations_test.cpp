#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// The game's own counter of heap allocations (bench alloc) over an
// autopilot run: once its first minute has grown every pool to the fullest
// road, the frames of a run allocate nothing, spawning rows and writing log
// lines included.
TEST(RunAllocations, AfterTheFirstMinuteTheFramesOfARunAllocateNothing) {
  const test::TempDir dir;
  for (const char* seed : {"1", "4"}) {
    SCOPED_TRACE(seed);
    const test::Run run = test::runGame({"bench", "alloc", "--seed", seed, "--frames", "10800"}, dir.path());
    if (run.exitCode != 0 && run.err.find("sanitizer owns operator new") != std::string::npos)
      GTEST_SKIP() << "this build cannot count allocations";
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.out, found,
                                  std::regex(R"(frames of a run \(rows spawned included\): \S+ allocations a frame )"
                                             R"(\((\d+) in (\d+) frames\))")))
        << run.out;
    EXPECT_GT(std::stoi(found[2]), 5000) << "most of the run was driven";
    EXPECT_EQ(found[1].str(), "0") << run.out;
  }
}

}  // namespace
}  // namespace hh
