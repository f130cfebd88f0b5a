#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hh::test {

struct Run {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Whether the tests can open the game's window on a virtual display.
inline bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the game's binary with these arguments, its output kept in folder;
// `before` goes ahead of the binary on the command line (a wrapper).
inline Run runGame(const std::vector<std::string>& args, const std::filesystem::path& folder,
                   const std::string& before = "") {
  std::string command = before + quoted(HH_BINARY);
  for (const std::string& a : args) {
    command += ' ';
    command += quoted(a);
  }
  const auto out = folder / "stdout.txt", err = folder / "stderr.txt";
  command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
  const int status = std::system(command.c_str());
  Run r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

// The same, in a window on a virtual display (see haveXvfb).
inline Run runGameInWindow(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  return runGame(args, folder, "xvfb-run -a -s '-screen 0 1280x720x24' ");
}

}  // namespace hh::test
