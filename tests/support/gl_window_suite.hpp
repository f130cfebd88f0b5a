#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/window.hpp"

namespace hh::test {

// A suite that draws through the real GL in a hidden window of its own,
// opened once for the suite. Where no GL context can be made its tests are
// skipped, saying why; a suite's SetUp calls this one's first and returns
// if the test was skipped.
class GlWindowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  static sdl::Window& window() { return *window_; }

 private:
  inline static std::unique_ptr<sdl::Window> window_;
  inline static std::string why_;
};

}  // namespace hh::test
