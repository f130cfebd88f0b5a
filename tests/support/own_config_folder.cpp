// Every test process has a config folder of its own: a game a test runs
// keeps the window it leaves in its settings file, which must reach neither
// the player's own nor another test's, run beside it.
#include <cstdlib>

#include "support/temp_dir.hpp"

namespace {

struct OwnConfigFolder {
  hh::test::TempDir folder;
  OwnConfigFolder() { setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1); }
};

const OwnConfigFolder own;

}  // namespace
