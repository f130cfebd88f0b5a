#include "platform/sqlite/event_queue.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.hpp"

namespace hh {
namespace {

TEST(EventQueue, KeepsTheNewest10000AndCountsTheDropped) {
  test::TempDir dir;
  {
    EventQueue q(dir.path() / "analytics.db");
    for (int i = 0; i < 10'005; ++i) q.push(std::to_string(i));
    EXPECT_EQ(q.size(), 10'000u);
  }
  EventQueue q(dir.path() / "analytics.db");
  EXPECT_EQ(q.size(), 10'000u);
  EXPECT_EQ(q.dropped(), 5);
  EXPECT_EQ(q.oldest(1).at(0).body, "5");
}

TEST(EventQueue, AFileThatIsNoDatabaseIsLeftAloneAndTheQueueRunsInMemory) {
  test::TempDir dir;
  const auto file = dir.path() / "analytics.db";
  std::ofstream(file) << "not a database, and not ours to delete";
  EventQueue q(file);
  EXPECT_FALSE(q.savesToFile());
  EXPECT_NE(q.problem().find(file.string()), std::string::npos) << q.problem();
  q.push("kept for the session");
  EXPECT_EQ(q.size(), 1u);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database, and not ours to delete");
}

}  // namespace
}  // namespace hh
