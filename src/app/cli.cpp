#include "app/cli.hpp"

#include <CLI/CLI.hpp>

#include "app/bench/bench_commands.hpp"
#include "app/monkey.hpp"
#include "app/play.hpp"
#include "app/sim.hpp"
#include "app/soak.hpp"
#include "app/sounds_command.hpp"
#include "platform/printable.hpp"

namespace hh {

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Highway Hop: an endless drive down a three-lane road"};
  app.require_subcommand(1);
  // The same number the analytics events carry, from the project's version.
  app.set_version_flag("--version", "highway-hop " HH_GAME_VERSION);
  // The parser quotes what it was given, which may hold anything.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return printable(e.what()) + "\nRun with --help for more information.\n";
  });
  addPlayCommand(app);
  addSimCommand(app);
  addSoakCommand(app);
  addMonkeyCommand(app);
  addSoundsCommand(app);
  CLI::App* bench = app.add_subcommand("bench", "Measure the game");
  bench->require_subcommand(1);
  addRenderBench(*bench);
  addRealRunBench(*bench);
  addStepBench(*bench);
  addAllocBench(*bench);
  addSimBench(*bench);
  addStartBench(*bench);
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& done) {
    return done.get_exit_code();
  } catch (const CLI::ParseError& e) {
    // Help is a parse "error" too, and succeeds; every bad value exits 2,
    // as the sim's own checks do.
    return app.exit(e) == 0 ? 0 : 2;
  }
  return 0;
}

}  // namespace hh
