#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

using nlohmann::json;

class SimTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto file = dir.path() / name;
    std::ofstream(file) << text;
    return file;
  }
  // Runs sim with a fresh data folder and returns the trace, one object a frame.
  std::vector<json> trace(std::vector<std::string> args, const std::string& input = "") {
    const auto data = dir.path() / ("data" + std::to_string(runs++));
    const auto file = dir.path() / "trace.jsonl";
    args.insert(args.begin(), "sim");
    args.insert(args.end(), {"--data-dir", data.string(), "--trace", file.string()});
    if (!input.empty()) args.insert(args.end(), {"--input", write("input.jsonl", input).string()});
    last = test::runGame(args, dir.path());
    EXPECT_EQ(last.exitCode, 0) << last.err;
    std::vector<json> frames;
    for (const std::string& line : test::readLines(file)) frames.push_back(json::parse(line));
    return frames;
  }
  test::TempDir dir;
  test::Run last;
  int runs = 0;
};

const std::string kStart = R"({"frame": 1, "call": "initGame"})"
                           "\n";

TEST_F(SimTest, ScoreRisesOnePointAFrameAndSpeedStepsAfterTenSeconds) {
  // The autopilot starts the run and keeps the car clear of traffic, so the
  // score runs on whatever the rows bring.
  const auto frames = trace({"--seed", "1", "--frames", "700", "--autopilot"});
  ASSERT_EQ(frames.size(), 700u);
  EXPECT_EQ(frames[0]["log"].back(), "Init Game");
  for (int f = 1; f < 599; ++f) {
    ASSERT_EQ(frames[f]["score"].get<int>() - frames[f - 1]["score"].get<int>(), 1) << f;
    ASSERT_EQ(frames[f]["speed"], 10) << f;
  }
  // Frame 600 completes the tenth second: from it on, speed 12 and 2 points.
  EXPECT_EQ(frames[599]["speed"], 12);
  EXPECT_EQ(frames[600]["score"].get<int>() - frames[599]["score"].get<int>(), 2);
  EXPECT_NE(last.out.find("700 frames"), std::string::npos) << last.out;
}

TEST_F(SimTest, TrafficComesRowByRowUntilTheCarCrashes) {
  const auto frames = trace({"--seed", "1", "--frames", "3600"}, kStart);
  EXPECT_NEAR(frames[0]["rows"][0].get<double>(), 150 - 40.0 / 60, 1e-3);
  bool crashed = false;
  for (const json& f : frames) {
    ASSERT_LE(f["rows"].size(), 5u);
    if (f["hasCollided"].get<bool>()) {
      crashed = true;
      EXPECT_TRUE(f["rows"].empty());
      break;
    }
  }
  EXPECT_TRUE(crashed);
}

TEST_F(SimTest, LeftKeyMovesCarAndCameraOneLane) {
  const auto frames = trace({"--seed", "1", "--frames", "40"}, kStart + R"({"frame": 10, "key": "left"})");
  const json& after = frames[9 + 13];  // 0.2 s after the key
  EXPECT_EQ(after["carLaneState"], -1);
  EXPECT_NEAR(after["car"][0].get<double>(), -4.5, 1e-3);
  EXPECT_EQ(after["camera"][0], -2);
}

TEST_F(SimTest, SameSeedAndInputGiveTheSameTrace) {
  const std::string input = kStart + R"({"frame": 30, "touch": "began", "x": 200, "y": 300})"
                                     "\n"
                                     R"({"frame": 31, "touch": "moved", "x": 260, "y": 300})";
  auto once = [&] {
    trace({"--seed", "4", "--frames", "900"}, input);
    return test::readFile(dir.path() / "trace.jsonl");
  };
  const std::string a = once();
  EXPECT_EQ(a, once());
  EXPECT_GT(a.size(), 10000u);
}

TEST_F(SimTest, SavedValuesCanBeSetBeforeTheStart) {
  const auto frames =
      trace({"--seed", "1", "--frames", "1", "--set", "totalCoin=750", "--set", "appVersion=V2", "--set", "x=a=b"});
  EXPECT_EQ(frames[0]["totalCoin"], 750);
  EXPECT_EQ(frames[0]["totalDiamonds"], 0);  // no gift: this data version was seen
}

TEST_F(SimTest, BadInputIsNamedAndNothingRuns) {
  struct Case {
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {"{\"frame\": 1, \"call\": \"initGame\"}\n{oops", "line 2: not valid JSON"},
      {R"({"call": "initGame"})", "line 1: no \"frame\""},
      {R"({"frame": 0, "key": "left"})", "line 1: \"frame\" must be a whole number from 1"},
      {R"({"frame": 2, "key": "sideways"})", "line 1: unknown key \"sideways\""},
      {R"({"frame": 2, "touch": "began", "x": 3})", "line 1: a touch needs \"y\""},
      {R"({"frame": 2, "call": "crash"})", "line 1: unknown call \"crash\""},
      {R"({"frame": 2})", "line 1: no action"},
      {R"({"frame": 3, "click": "noSuchButton"})", "unknown button \"noSuchButton\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto trace = dir.path() / "bad-trace.jsonl";
    std::filesystem::remove(trace);
    const auto run = test::runGame(
        {"sim", "--seed", "1", "--frames", "5", "--input", write("bad.jsonl", c.input).string(), "--trace",
         trace.string()},
        dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(trace));
  }
}

TEST_F(SimTest, BadFlagsAreRefused) {
  for (std::vector<std::string> args : {std::vector<std::string>{"sim", "--seed", "1", "--frames", "-3"},
                                        {"sim", "--seed", "1", "--frames", "5", "--dt", "0"},
                                        {"sim", "--seed", "1", "--frames", "5", "--set", "=3"},
                                        {"sim", "--frames", "5"}}) {
    const auto run = test::runGame(args, dir.path());
    EXPECT_NE(run.exitCode, 0) << args.back();
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace hh
