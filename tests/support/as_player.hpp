#pragma once
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace hh::test {

// The account a check runs as when the tests run as root.
inline constexpr uid_t kPlayer = 65534;

// Runs the check as a player without special rights, so that file
// permissions hold even when the tests run as root: in a child process that
// gives up root. The child's failures are printed by it and fail the test
// here.
inline void asPlayer(const std::function<void()>& check) {
  ASSERT_FALSE(::testing::Test::HasFailure());
  if (geteuid() != 0) {
    check();
    return;
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kPlayer) != 0 || setuid(kPlayer) != 0) _exit(3);
    check();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check as a player failed";
}

}  // namespace hh::test
