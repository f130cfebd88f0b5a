#include "platform/routine.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/scene.hpp"
#include "support/memory_store.hpp"

namespace hh {
namespace {

struct Probe : Component {
  explicit Probe(std::vector<std::string>& lines) : log(lines) {}
  void frame() override { log.push_back("frame step"); }
  std::vector<std::string>& log;
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() { scene.addComponent(probe); }
  test::MemoryStore memory;
  Scene scene{memory.store(), nullptr};
  std::vector<std::string> log;
  Probe probe{log};
};

Routine steps(Scene& scene, std::vector<std::string>& log, int n) {
  for (int i = 0; i < n; ++i) {
    log.push_back("step " + std::to_string(i));
    co_await scene.nextFrame();
  }
  log.push_back("done");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceLaterStepsAfterTheFrameSteps) {
  scene.start();
  scene.startRoutine(steps(scene, log, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"step 0"}));
  scene.frame();
  scene.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"step 0", "frame step", "step 1", "frame step", "done"}));
  EXPECT_EQ(scene.routineCount(), 0u);
}

// A routine a frame step starts takes its next step in the frame after, so
// its first pose is the one the frame ends with.
TEST_F(RoutineTest, ARoutineStartedInAFrameStepStepsAgainOnlyInTheNextFrame) {
  struct Starter : Component {
    Starter(Scene& s, std::vector<std::string>& l) : scene(s), log(l) {}
    void frame() override {
      if (!started) scene.startRoutine(steps(scene, log, 2));
      started = true;
    }
    Scene& scene;
    std::vector<std::string>& log;
    bool started = false;
  } starter{scene, log};
  scene.addComponent(starter);
  scene.start();
  scene.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"frame step", "step 0"}));
  scene.frame();
  scene.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"frame step", "step 0", "frame step", "step 1", "frame step", "done"}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterTheNextFrameWaiters) {
  scene.start();
  scene.startRoutine([](Scene& s, std::vector<std::string>& l) -> Routine {
    co_await s.endOfFrame();
    l.push_back("end of frame");
  }(scene, log));
  scene.startRoutine(steps(scene, log, 1));
  scene.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"step 0", "frame step", "done", "end of frame"}));
}

TEST_F(RoutineTest, WaitSecondsCountsSceneTime) {
  scene.start();
  int resumedAt = 0;
  scene.startRoutine([](Scene& s, int& at) -> Routine {
    co_await s.waitSeconds(0.5f);
    at = static_cast<int>(s.frameCount());
  }(scene, resumedAt));
  for (int i = 0; i < 40; ++i) scene.frame();
  EXPECT_EQ(resumedAt, 30);
}

TEST_F(RoutineTest, RoutinesStartedByARoutineWaitForTheNextPass) {
  scene.start();
  scene.startRoutine([](Scene& s, std::vector<std::string>& l) -> Routine {
    co_await s.nextFrame();
    // Starting many from inside a step must not disturb the pass.
    for (int i = 0; i < 20; ++i) s.startRoutine(steps(s, l, 1));
  }(scene, log));
  scene.frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "step 0"), 20);
  EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 0);
  scene.frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 20);
}

// A routine on the clock takes as many frames as the forecast the autopilot
// plans its manoeuvres with, the starting one included, wherever the summed
// frame times fall against the duration: 60 sixtieths fall just short of a
// second, three tenths reach three tenths.
TEST(RoutineClockTest, ARoutineTakesTheFramesItsForecastSays) {
  struct Case {
    float duration, frameTime;
    int frames;
  };
  for (const Case c : {Case{0.2f, 1.0f / 60, 13}, Case{0.05f, 1.0f / 60, 4}, Case{1.0f, 1.0f / 60, 62},
                       Case{3.0f, 1.0f / 60, 182}, Case{0.2f, 0.037f, 7}, Case{0.2f, 0.3f, 2}, Case{0.3f, 0.1f, 4},
                       Case{1.0f, 0.1f, 11}, Case{0.2f, 0.2f, 2}, Case{0.0f, 1.0f / 60, 1}, Case{0.2f, 1.0f / 120, 25}}) {
    SCOPED_TRACE(::testing::Message() << c.duration << " s at " << c.frameTime << " s a frame");
    test::MemoryStore memory;
    Scene scene{memory.store(), nullptr, {1, c.frameTime}};
    scene.start();
    std::vector<float> seen;
    scene.startRoutine([](Scene& s, float duration, std::vector<float>& out) -> Routine {
      for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(s)) out.push_back(clock.fraction());
    }(scene, c.duration, seen));
    int frames = 1;
    for (; scene.routineCount() > 0 && frames < 1000; ++frames) scene.frame();
    EXPECT_EQ(frames, RoutineClock::frames(c.duration, c.frameTime));
    EXPECT_EQ(frames, c.frames);
    // A step in every frame but the last, which lands on the end.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(frames - 1));
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i] == 0.0f, i == 0) << "step " << i;
      EXPECT_LT(seen[i], 1.0f) << "step " << i;
    }
  }
}

TEST(RoutineLifetime, NeverResumesAfterItsSceneIsGone) {
  auto alive = std::make_shared<int>(0);
  {
    test::MemoryStore memory;
    Scene scene{memory.store(), nullptr};
    scene.startRoutine([](Scene& s, std::shared_ptr<int> held) -> Routine {
      for (;;) {
        ++*held;
        co_await s.nextFrame();
      }
    }(scene, alive));
    scene.frame();
    EXPECT_EQ(*alive, 2);
    EXPECT_EQ(alive.use_count(), 2);
  }
  // The suspended routine was destroyed with its scene, releasing what it held.
  EXPECT_EQ(alive.use_count(), 1);
}

}  // namespace
}  // namespace hh

namespace hh {
namespace {

// Frames come from free lists: a frame given back and handed out again must
// never still belong to a routine that runs, whatever their sizes.
Routine counter(Scene& scene, int& out, int steps) {
  for (int i = 1; i <= steps; ++i) {
    out = i;
    co_await scene.nextFrame();
  }
}

Routine bigCounter(Scene& scene, int& out, int steps) {
  std::array<int, 200> room{};  // a larger frame, from another list
  for (int i = 1; i <= steps; ++i) {
    room[static_cast<std::size_t>(i) % room.size()] = i;
    out = room[static_cast<std::size_t>(i) % room.size()];
    co_await scene.nextFrame();
  }
}

TEST_F(RoutineTest, RoutinesOfEverySizeStartedAndEndedOverlappingKeepTheirOwnState) {
  scene.start();
  std::array<int, 8> seen{};
  for (int frame = 0; frame < 30; ++frame) {
    // A new routine every frame, each living a different number of frames.
    const auto k = static_cast<std::size_t>(frame) % seen.size();
    const int steps = 2 + frame % 5;
    scene.startRoutine(frame % 2 ? bigCounter(scene, seen[k], steps) : counter(scene, seen[k], steps));
    scene.frame();
  }
  for (int i = 0; i < 10; ++i) scene.frame();
  EXPECT_EQ(scene.routineCount(), 0u);
  // Each counter slot ends on the step count of the last routine that wrote it.
  for (std::size_t k = 0; k < seen.size(); ++k) {
    const int lastFrame = static_cast<int>(k + seen.size() * ((30 - 1 - k) / seen.size()));
    EXPECT_EQ(seen[k], 2 + lastFrame % 5) << "slot " << k;
  }
}

}  // namespace
}  // namespace hh
