#include "players/headless_frames.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene.hpp"
#include "support/memory_store.hpp"

namespace hh {
namespace {

// Each frame's look afterwards gets that frame's log lines and no other, and
// a false from it ends the run after that very frame.
TEST(HeadlessFrames, EachFrameSeesItsOwnLogLinesAndAFalseEndsTheRunThere) {
  test::MemoryStore memory;
  Scene scene(memory.store(), nullptr);
  scene.start();
  std::vector<std::string> seen;
  const std::int64_t ran = runHeadless(
      scene, 10, [&](std::int64_t f) { scene.log().info("frame " + std::to_string(f)); },
      [&](std::int64_t f, std::span<const Log::Line> lines) {
        for (const Log::Line& l : lines) seen.push_back(std::to_string(f) + ": " + l.text);
        return f < 3;
      });
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"1: frame 1", "2: frame 2", "3: frame 3"}));
  EXPECT_TRUE(scene.log().take().empty());
  EXPECT_EQ(runHeadless(scene, 4, {}), 4) << "with nothing to stop it, every frame runs";
}

}  // namespace
}  // namespace hh
