#pragma once

namespace hh {

// Parses the command line (play, sim, bench) and runs it; returns the exit code.
int runCommandLine(int argc, char** argv);

}  // namespace hh
