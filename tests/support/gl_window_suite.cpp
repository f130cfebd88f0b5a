/*
 * Shares one window across a suite, turning a failed opening into skipped tests.
 */
#include "support/gl_window_suite.hpp"

#include <exception>


namespace hh::test {

void GlWindowSuite::SetUpTestSuite() {
  try {
    window_ = std::make_unique<sdl::Window>(sdl::WindowOptions{"GL test", {64, 64}, false, true, 1});
  } catch (const std::exception& e) {
    // window_ is still null here, which is what SetUp checks.
    why_ = e.what();
  }
}

void GlWindowSuite::TearDownTestSuite() { window_.reset(); }

void GlWindowSuite::SetUp() {
  if (!window_) GTEST_SKIP() << "no GL context on this machine: " << why_;
}

}  // namespace hh::test
