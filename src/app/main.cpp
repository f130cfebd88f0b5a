/*
 * Hands the command line to runCommandLine() and exits with its result.
 */
#include "app/cli.hpp"

int main(int argc, char** argv) { return hh::runCommandLine(argc, argv); }
