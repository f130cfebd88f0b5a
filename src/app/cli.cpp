#include "app/cli.hpp"

#include <CLI/CLI.hpp>

#include "app/play.hpp"
#include "app/render_bench.hpp"
#include "app/sim.hpp"
#include "app/sounds_command.hpp"

namespace hh {

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Highway Hop: an endless drive down a three-lane road"};
  app.require_subcommand(1);
  addPlayCommand(app);
  addSimCommand(app);
  addSoundsCommand(app);
  CLI::App* bench = app.add_subcommand("bench", "Measure the game");
  bench->require_subcommand(1);
  addRenderBench(*bench);
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& done) {
    return done.get_exit_code();
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}

}  // namespace hh
