#pragma once

namespace CLI {
class App;
}

namespace hh {

// Registers `sim`: the real scene with no window, renderer or sound device,
// run for a number of fixed frames from a seed and an input file.
void addSimCommand(CLI::App& app);

}  // namespace hh
