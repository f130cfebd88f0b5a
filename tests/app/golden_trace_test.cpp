#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// A run of the autopilot from a seed plays the same, frame by frame, until
// the game is meant to change. Each golden file holds one digest per second
// of the trace and the run's summary line, so that a failure names the
// first second that plays differently. After a change that is meant to
// alter play, HH_UPDATE_GOLDEN=1 rewrites the files.
constexpr int kFrames = 10800;
constexpr int kFramesADigest = 60;

// FNV-1a, 64 bits: stable everywhere, unlike std::hash.
std::uint64_t digest(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::vector<std::string> digestsOf(const std::vector<std::string>& trace) {
  std::vector<std::string> lines;
  for (std::size_t first = 0; first < trace.size(); first += kFramesADigest) {
    std::string block;
    for (std::size_t f = first; f < std::min(trace.size(), first + kFramesADigest); ++f) block += trace[f] + '\n';
    lines.push_back(fmt::format("frames {}-{} {:016x}", first + 1, first + kFramesADigest, digest(block)));
  }
  return lines;
}

class GoldenTrace : public ::testing::TestWithParam<int> {};

TEST_P(GoldenTrace, AutopilotRunPlaysAsRecorded) {
  const int seed = GetParam();
  test::TempDir dir;
  const auto trace = dir.path() / "trace.jsonl";
  const test::Run run = test::runGame({"sim", "--seed", std::to_string(seed), "--frames", std::to_string(kFrames),
                                       "--autopilot", "--trace", trace.string()},
                                      dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> now = digestsOf(test::readLines(trace));
  now.push_back(run.out.substr(0, run.out.find('\n')));

  const std::filesystem::path golden =
      std::filesystem::path(HH_SOURCE_DIR) / "tests/app/golden" / fmt::format("autopilot-seed-{}.txt", seed);
  if (std::getenv("HH_UPDATE_GOLDEN")) {
    std::ofstream out(golden, std::ios::trunc);
    for (const std::string& line : now) out << line << '\n';
    GTEST_SKIP() << "rewrote " << golden;
  }
  const std::vector<std::string> recorded = test::readLines(golden);
  ASSERT_FALSE(recorded.empty()) << "no golden file " << golden;
  ASSERT_EQ(now.size(), recorded.size());
  for (std::size_t i = 0; i < now.size(); ++i) ASSERT_EQ(now[i], recorded[i]) << "first difference";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GoldenTrace, ::testing::Range(1, 6));

}  // namespace
}  // namespace hh
