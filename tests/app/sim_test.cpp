#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/headless/null_physics.hpp"
#include "platform/sqlite/event_queue.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "platform/ui/layout.hpp"
#include "scene/game_scene.hpp"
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
  // Runs sim with a fresh data folder, its tutorial already played, and
  // returns the trace, one object a frame.
  std::vector<json> trace(std::vector<std::string> args, const std::string& input = "") {
    const auto data = dir.path() / ("data" + std::to_string(runs++));
    const auto file = dir.path() / "trace.jsonl";
    args.insert(args.begin(), {"sim", "--set", "istutorial=1"});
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
  // The run starts at once and the autopilot keeps the car clear of traffic,
  // so the score runs on whatever the rows bring.
  const auto frames = trace({"--seed", "1", "--frames", "700", "--autopilot"}, kStart);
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

// P pauses a run and P again resumes it, as it does in play: the score
// stands still between the two.
TEST_F(SimTest, ThePauseKeyPausesARunAndResumesIt) {
  const auto frames = trace({"--seed", "1", "--frames", "60"}, kStart + R"({"frame": 10, "key": "pause"})"
                                                                        "\n"
                                                                        R"({"frame": 40, "key": "pause"})");
  EXPECT_FALSE(frames[8]["isGamePaused"].get<bool>());
  for (int f = 9; f < 39; ++f) {
    ASSERT_TRUE(frames[f]["isGamePaused"].get<bool>()) << f;
    ASSERT_TRUE(frames[f]["ui"]["PauseMenu"]["resumeButton"].get<bool>()) << f;
    ASSERT_EQ(frames[f]["score"], frames[9]["score"]) << f;
  }
  EXPECT_FALSE(frames[39]["isGamePaused"].get<bool>());
  EXPECT_GT(frames[59]["score"].get<int>(), frames[39]["score"].get<int>());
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

// Where a button is drawn in the sim's window, read from the real screens.
glm::vec2 centreOf(std::string_view button) {
  Log log;
  const std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  GameScene game(*store, makeNullPhysics(), {});
  return ui::boxOf(*game.scene().findWidget(button), game.scene().screen).centre();
}

// Where two traces first part, as the frame and a patch from one to the
// other; empty when they are the same byte for byte.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i])
      return fmt::format("frame {}: {}", json::parse(a[i])["frame"].dump(),
                         json::diff(json::parse(a[i]), json::parse(b[i])).dump());
  return a.size() == b.size() ? "" : fmt::format("{} frames against {}", a.size(), b.size());
}

// A click is a tap released on the button: whatever it starts runs in the
// same frames, so the trace is the same byte for byte from the frame it is
// let go on (a routine it starts takes its next step in the next frame).
TEST_F(SimTest, AClickPlaysAsATapReleasedOnTheButton) {
  struct Case {
    const char* what;
    std::string button;
    int frame;
    std::vector<std::string> args;
    std::string before;  // input of both runs
  };
  const Case cases[] = {
      {"Start and the intro", "startButton", 10, {"--frames", "400"}, ""},
      {"the shop's coins counting down after a purchase",
       "gasUpgrade",
       20,
       {"--frames", "120", "--set", "totalCoin=900"},
       R"({"frame": 10, "click": "shopButton"})"
       "\n"},
      {"the message of a continue without diamonds",
       "continueButton",
       430,
       {"--frames", "600", "--set", "totalDiamonds=0", "--set", "appVersion=V2"},
       R"({"frame": 10, "click": "startButton"})"
       "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"--seed", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto from = [&](const std::string& input) {
      trace(args, c.before + input);
      const std::vector<std::string> lines = test::readLines(dir.path() / "trace.jsonl");
      return std::vector<std::string>(lines.begin() + std::min<std::ptrdiff_t>(c.frame - 1, std::ssize(lines)),
                                      lines.end());
    };
    const glm::vec2 at = centreOf(c.button);
    const auto touch = [&](int frame, const char* phase) {
      return fmt::format(R"({{"frame": {}, "touch": "{}", "x": {}, "y": {}}})"
                         "\n",
                         frame, phase, at.x, at.y);
    };
    const std::vector<std::string> clicked = from(fmt::format(R"({{"frame": {}, "click": "{}"}})", c.frame, c.button));
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(firstDifference(clicked, from(touch(c.frame, "began") + touch(c.frame, "ended"))), "")
        << "a tap within one frame";
    EXPECT_EQ(firstDifference(clicked, from(touch(c.frame - 2, "began") + touch(c.frame, "ended"))), "")
        << "a tap held two frames";
  }
}

TEST_F(SimTest, SavedValuesCanBeSetBeforeTheStart) {
  const auto frames =
      trace({"--seed", "1", "--frames", "1", "--set", "totalCoin=750", "--set", "appVersion=V2", "--set", "highscore=-0"});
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
      {"{\"frame\": 1, \"click\": \"startButton\"}\n{\"frame\": 3, \"click\": \"noSuchButton\"}",
       "line 2: unknown button \"noSuchButton\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto trace = dir.path() / "bad-trace.jsonl";
    const auto data = dir.path() / "bad-data";
    std::filesystem::remove(trace);
    const auto run = test::runGame({"sim", "--seed", "1", "--frames", "5", "--input",
                                    write("bad.jsonl", c.input).string(), "--trace", trace.string(), "--data-dir",
                                    data.string()},
                                   dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(trace));
    EXPECT_FALSE(std::filesystem::exists(data / "preferences.db"));  // the saved game is never opened
  }
}

// A player's first run, as a player starts it: Start, the intro, a crash, the
// continue offer running out and the game-over screen.
TEST_F(SimTest, StartPlaysTheIntroAndACrashEndsInTheOfferAndGameOver) {
  const auto frames = trace({"--seed", "1", "--frames", "1200"}, R"({"frame": 10, "click": "startButton"})");
  EXPECT_TRUE(frames[8]["ui"]["MainMenu"]["shown"].get<bool>());
  EXPECT_FALSE(frames[9]["ui"]["MainMenu"]["shown"].get<bool>());
  EXPECT_EQ(frames[9]["analytics"], json::array({"Start"}));
  std::size_t started = 0;
  while (started < frames.size() && !frames[started]["isGameStarted"].get<bool>()) ++started;
  ASSERT_LT(started, frames.size());
  EXPECT_NEAR(static_cast<double>(started - 9), 180, 2);
  EXPECT_EQ(frames[started]["camera"], json::parse("[0, 10, -14]"));
  EXPECT_TRUE(frames[started]["ui"]["GameMenu"]["shown"].get<bool>());

  std::size_t crash = started;
  while (crash < frames.size() && !frames[crash]["hasCollided"].get<bool>()) ++crash;
  ASSERT_LT(crash + 101, frames.size());
  for (std::size_t f = crash; f < crash + 100; ++f) {
    ASSERT_TRUE(frames[f]["ui"]["GameMenu"]["continueBox"].get<bool>()) << f;
    ASSERT_TRUE(frames[f]["analytics"].empty()) << f;
  }
  const json& over = frames[crash + 100];
  EXPECT_EQ(over["analytics"], json::array({"Ended"}));
  EXPECT_FALSE(over["ui"]["GameMenu"]["continueBox"].get<bool>());
  const json& pause = over["ui"]["PauseMenu"];
  EXPECT_TRUE(pause["shown"].get<bool>() && pause["playButton"].get<bool>() && pause["homeButton"].get<bool>() &&
              pause["gameOverImage"].get<bool>());
  EXPECT_FALSE(pause["resumeButton"].get<bool>() || pause["soundPauseButton"].get<bool>());
  EXPECT_EQ(over["diamond"], 1);
}

// On a first launch the same input plays the tutorial: the world waits at
// the first row for the left gesture its arrow asks for.
TEST_F(SimTest, AFirstLaunchWaitsAtTheTutorialsFirstRow) {
  const auto frames = trace({"--seed", "1", "--frames", "600", "--set", "istutorial=0"},
                            R"({"frame": 10, "click": "startButton"})");
  EXPECT_EQ(frames[0]["log"][1], "tut start: True");
  const json& waiting = frames.back();
  EXPECT_TRUE(waiting["tutorialEnabled"].get<bool>());
  EXPECT_TRUE(waiting["tutorialPause"].get<bool>());
  EXPECT_EQ(waiting["tutorialState"], 0);
  EXPECT_TRUE(waiting["ui"]["GameMenu"]["leftArrow"]["shown"].get<bool>());
  EXPECT_FALSE(waiting["ui"]["GameMenu"]["pauseButton"].get<bool>());
  EXPECT_LE(waiting["rows"][0].get<double>(), 20);
}

TEST_F(SimTest, AClickOnAButtonThatCannotBeSeenDoesNothing) {
  const auto frames = trace({"--seed", "1", "--frames", "10"}, R"({"frame": 2, "click": "playButton"})"
                                                               "\n"
                                                               R"({"frame": 3, "click": "resumeButton"})"
                                                               "\n"
                                                               R"({"frame": 4, "click": "CloseButton"})");
  for (const json& f : frames) {
    EXPECT_TRUE(f["analytics"].empty());
    EXPECT_FALSE(f["isGameStarted"].get<bool>());
    EXPECT_TRUE(f["ui"]["MainMenu"]["shown"].get<bool>());
  }
}

TEST_F(SimTest, YesInTheQuitBoxEndsTheGame) {
  const auto frames = trace({"--seed", "1", "--frames", "100"}, R"({"frame": 2, "key": "escape"})"
                                                                "\n"
                                                                R"({"frame": 5, "click": "yes"})");
  EXPECT_TRUE(frames[1]["ui"]["MainMenu"]["quitbox"].get<bool>());
  EXPECT_FALSE(frames[1]["ui"]["MainMenu"]["startButton"].get<bool>());
  EXPECT_TRUE(frames[1]["ui"]["MainMenu"]["shopButton"].get<bool>());
  EXPECT_EQ(frames.size(), 5u);
  EXPECT_NE(last.out.find("sim: 5 frames"), std::string::npos) << last.out;
}

// From an empty data folder the autopilot plays the tutorial by its arrows
// and finishes it; the next launch plays none.
TEST_F(SimTest, AutopilotFinishesTheTutorialOnAFirstLaunch) {
  const auto data = dir.path() / "autopilot-data";
  const auto run =
      test::runGame({"sim", "--seed", "1", "--frames", "20000", "--autopilot", "--data-dir", data.string()}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("tutorial finished"), std::string::npos) << run.out;
  const auto file = dir.path() / "again.jsonl";
  const auto again = test::runGame(
      {"sim", "--seed", "1", "--frames", "1", "--data-dir", data.string(), "--trace", file.string()}, dir.path());
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(json::parse(test::readLines(file).at(0))["log"][1], "tut start: False");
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

TEST_F(SimTest, TheTraceTellsTheSoundsStartedAndTheSwitchesShown) {
  // The main menu's pair of switches, then a run with effects off.
  const auto frames = trace({"--seed", "20", "--frames", "40"},
                            R"({"frame": 2, "click": "soundButton"})"
                            "\n"
                            R"({"frame": 3, "click": "musicButton"})"
                            "\n"
                            R"({"frame": 4, "click": "musicButton"})"
                            "\n"
                            R"({"frame": 5, "call": "initGame"})"
                            "\n"
                            R"({"frame": 30, "key": "right"})"
                            "\n");
  EXPECT_EQ(frames[0]["sounds"], json::array({"backgroundMusic"}));
  EXPECT_EQ(frames[0]["ui"]["SoundManager"],
            (json{{"isSound", 1}, {"isMusic", 1}, {"soundButton", "soundon"}, {"musicButton", "musicon"},
                  {"soundPauseButton", "soundon"}, {"musicPauseButton", "musicon"}}));
  EXPECT_EQ(frames[1]["ui"]["SoundManager"]["soundButton"], "soundoff");
  EXPECT_EQ(frames[1]["ui"]["SoundManager"]["soundPauseButton"], "soundoff");
  EXPECT_EQ(frames[2]["ui"]["SoundManager"]["isMusic"], 0);
  EXPECT_EQ(frames[2]["ui"]["SoundManager"]["musicPauseButton"], "musicoff");
  EXPECT_EQ(frames[2]["sounds"], json::array());
  EXPECT_EQ(frames[3]["sounds"], json::array({"backgroundMusic"}));
  // Effects are off: the lane change makes no sound.
  EXPECT_EQ(frames[29]["sounds"], json::array());
  EXPECT_NE(frames[35]["carLaneState"], 0);
}

TEST_F(SimTest, ABadSettingsFileIsNamedWithItsLineAndTheGameRunsOnTheDefaults) {
  const auto bad = write("settings.toml", "[banner]\ntext_color = \"blue\"\n");
  const auto frames = trace({"--seed", "1", "--frames", "3", "--settings", bad.string()});
  EXPECT_EQ(frames.size(), 3u);
  EXPECT_NE(last.err.find(bad.string() + ":2: key \"banner.text_color\""), std::string::npos) << last.err;
}

// The sim reports to the same queue as play, and its events wait in the
// data folder's queue, with nothing sent while the settings name no
// endpoint. A bad settings file has said so itself: the game runs on the
// defaults, whose analytics are in order.
TEST_F(SimTest, ReportsToPlaysAnalyticsQueueInTheDataFolder) {
  struct Case {
    const char* what;
    std::string settings;
  };
  const Case cases[] = {
      {"good settings", "[analytics]\nupload_endpoint = \"\"\n"},
      {"a bad analytics setting", "[analytics]\nupload_endpoint = 5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto settings = write("settings.toml", c.settings);
    const auto frames = trace({"--seed", "1", "--frames", "12", "--settings", settings.string()},
                              R"({"frame": 10, "click": "startButton"})");
    ASSERT_FALSE(frames.empty());
    const json& log = frames[0]["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "Enabling data collection."), log.end()) << log;
    for (const json& line : log) EXPECT_FALSE(line.get<std::string>().starts_with("error: ")) << line;

    const auto queueFile = dir.path() / ("data" + std::to_string(runs - 1)) / "analytics.db";
    ASSERT_TRUE(std::filesystem::exists(queueFile));
    Log quiet;
    EventQueue queue(queueFile, quiet);
    const std::vector<EventQueue::Event> events = queue.oldest(10).events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(json::parse(events[0].body)["params"]["item_name"], "Start");
  }
  // Without a data folder the queue is kept in memory, and nothing is amiss.
  const auto file = dir.path() / "unsaved.jsonl";
  const auto run = test::runGame({"sim", "--seed", "1", "--frames", "1", "--trace", file.string()}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json log = json::parse(test::readLines(file).at(0))["log"];
  EXPECT_NE(std::find(log.begin(), log.end(), "Enabling data collection."), log.end()) << log;
}

}  // namespace
}  // namespace hh
