// The soak and the monkey, briefly, as `make test` runs them at length:
// against the hostile server, from a damaged queue, every invariant holds,
// every report is accounted for and quitting returns promptly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

using testing::HasSubstr;

TEST(SoakRun, HoldsAgainstAHostileServerAndADamagedQueue) {
  const std::vector<std::vector<std::string>> runs = {
      {"soak", "--minutes", "1", "--seed", "1"},
      {"monkey", "--frames", "60000", "--seed", "2"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    test::TempDir dir;
    const test::Run run = test::runGame(args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("all held"));
    EXPECT_THAT(run.out, HasSubstr("taken by the hostile server"));
    EXPECT_THAT(run.err, HasSubstr("analytics.db is damaged"));
  }
}

}  // namespace
}  // namespace hh
