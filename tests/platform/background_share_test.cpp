#include "platform/background_share.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace hh {
namespace {

int niceOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// The thread that asks gets the smaller share; the others keep theirs.
TEST(BackgroundShareTest, OnlyTheThreadThatAsksGetsTheSmallerShare) {
  const int before = niceOfThisThread();
  int inside = before;
  std::thread worker([&] {
    takeBackgroundShare();
    inside = niceOfThisThread();
  });
  worker.join();
  EXPECT_GT(inside, before);
  EXPECT_EQ(niceOfThisThread(), before);
}

}  // namespace
}  // namespace hh
