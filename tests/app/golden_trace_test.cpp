#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// A run plays the same, frame by frame, until the game is meant to change.
// Each golden file holds one digest per second of a run's trace and its
// summary line, so that a failure names the first second that plays
// differently. After a change that is meant to alter play,
// HH_UPDATE_GOLDEN=1 rewrites the files.
constexpr int kFramesADigest = 60;

struct GoldenRun {
  std::string name;  // of its golden file, and of its input file if it has one
  std::vector<std::string> args;
  bool input = false;
};

static void PrintTo(const GoldenRun& r, std::ostream* os) { *os << r.name; }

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

class GoldenTrace : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenTrace, RunPlaysAsRecorded) {
  const GoldenRun& r = GetParam();
  const std::filesystem::path folder = std::filesystem::path(HH_SOURCE_DIR) / "tests/app/golden";
  test::TempDir dir;
  const auto trace = dir.path() / "trace.jsonl";
  std::vector<std::string> args{"sim"};
  args.insert(args.end(), r.args.begin(), r.args.end());
  args.insert(args.end(), {"--trace", trace.string()});
  if (r.input) args.insert(args.end(), {"--input", (folder / (r.name + ".jsonl")).string()});
  const test::Run run = test::runGame(args, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> now = digestsOf(test::readLines(trace));
  now.push_back(run.out.substr(0, run.out.find('\n')));

  const std::filesystem::path golden = folder / (r.name + ".txt");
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

GoldenRun autopilot(int seed) {
  return {fmt::format("autopilot-seed-{}", seed), {"--seed", std::to_string(seed), "--frames", "3600", "--autopilot"}};
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GoldenTrace,
    ::testing::Values(autopilot(1), autopilot(2), autopilot(3), autopilot(4), autopilot(5),
                      // A first launch: the tutorial, then normal runs.
                      // Upgraded powers fly and pull longer.
                      GoldenRun{"autopilot-upgraded",
                                {"--seed", "9", "--frames", "3600", "--autopilot", "--set", "rocketLevel=20", "--set",
                                 "magnetLevel=12", "--set", "gasLevel=5", "--set", "istutorial=1"}},
                      // Keys, swipes, a halt, a reset and a new run.
                      GoldenRun{"keys-touches-pauses", {"--seed", "4", "--frames", "3000", "--set", "istutorial=1"}, true},
                      // Straight on until the traffic stops the car.
                      GoldenRun{"no-steering", {"--seed", "1", "--frames", "3000", "--set", "istutorial=1"}, true}),
    [](const ::testing::TestParamInfo<GoldenRun>& p) {
      std::string name = p.param.name;
      std::erase(name, '-');
      return name;
    });

}  // namespace
}  // namespace hh
