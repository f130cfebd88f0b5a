/*
 * Checks the data, config and state directories chosen from the environment. Each test runs a
 * table of cases in one process, so the functions must read the variables afresh on each call: a
 * path remembered from the first case would fail the second.
 */
#include "platform/data_dir.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.hpp"

namespace hh {
namespace {

using test::ScopedEnv;

TEST(DataDir, FollowsXdgDataHomeWhenAbsoluteElseHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // An empty or relative value counts as unset: "relative/data" gives the path under HOME, not one
  // under the working directory.
  const Case cases[] = {
      {"/xdg/data", "/xdg/data/highway-hop"},
      {nullptr, "/home/ann/.local/share/highway-hop"},
      {"", "/home/ann/.local/share/highway-hop"},
      {"relative/data", "/home/ann/.local/share/highway-hop"},
  };
  for (const Case& c : cases) {
    // Null must be tested first, since building a string from a null pointer is undefined.
    SCOPED_TRACE(c.xdg ? std::string("XDG_DATA_HOME=\"") + c.xdg + "\"" : "XDG_DATA_HOME unset");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected));
    EXPECT_EQ(preferencesFile(defaultDataDir()), std::filesystem::path(c.expected) / "preferences.db");
  }
}

TEST(DataDir, ConfigFollowsXdgConfigHomeWhenAbsoluteElseHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/config", "/xdg/config/highway-hop"},
      {nullptr, "/home/ann/.config/highway-hop"},
      {"relative/config", "/home/ann/.config/highway-hop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? std::string("XDG_CONFIG_HOME=\"") + c.xdg + "\"" : "XDG_CONFIG_HOME unset");
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    // Set even for the absolute case, which shows that XDG_CONFIG_HOME wins over HOME.
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(defaultConfigDir(), std::filesystem::path(c.expected));
  }
}

TEST(DataDir, StateFollowsXdgStateHomeWhenAbsoluteElseHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // The fallback is .local/state, not the .local/share used for data.
  const Case cases[] = {
      {"/xdg/state", "/xdg/state/highway-hop"},
      {nullptr, "/home/ann/.local/state/highway-hop"},
      {"relative/state", "/home/ann/.local/state/highway-hop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? std::string("XDG_STATE_HOME=\"") + c.xdg + "\"" : "XDG_STATE_HOME unset");
    ScopedEnv xdg("XDG_STATE_HOME", c.xdg);
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(defaultStateDir(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace hh
