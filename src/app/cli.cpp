#include "app/cli.hpp"

#include <CLI/CLI.hpp>

namespace hh {

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Highway Hop"};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}

}  // namespace hh
