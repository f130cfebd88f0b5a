#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/bench/bench_commands.hpp"
#include "app/bench/bench_run.hpp"
#include "app/option_values.hpp"

extern char** environ;

namespace hh {

namespace {

struct StartOptions {
  int repeats = 5;
};

struct Launch {
  double ms = 0.0;     // from spawning the process to its first frame on screen
  double peakMb = 0.0;  // the game's own peak resident memory, its display server's not counted
  double cpuMs = 0.0;   // the game's CPU time, every thread's, to its end (the frame and quitting)
  std::string phases;  // what the game said it spent the time on
};

// Starts the game in a window for one frame, with its caches in `cache` and
// its settings in `config` (never the player's own, which the game writes
// its window into), and waits for the line it prints once that frame is on
// screen.
Launch launch(const std::filesystem::path& cache, const std::filesystem::path& config,
              const std::filesystem::path& data) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (const std::string kept(*e); kept.rfind("XDG_CACHE_HOME=", 0) != 0 && kept.rfind("XDG_CONFIG_HOME=", 0) != 0)
      env.push_back(kept);
  env.push_back("XDG_CACHE_HOME=" + cache.string());
  env.push_back("XDG_CONFIG_HOME=" + config.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string(), dataDir = data.string();
  std::vector<std::string> args{self, "play", "--autostart", "--frames", "1", "--data-dir", dataDir, "--tell-first-frame"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  const int failed = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (failed) throw std::runtime_error("cannot start " + self);
  Launch made;
  std::unique_ptr<FILE, decltype(&std::fclose)> lines(fdopen(out[0], "r"), &std::fclose);
  char line[512];
  while (std::fgets(line, sizeof line, lines.get())) {
    if (made.ms == 0.0)
      made.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    made.phases = line;
    if (!made.phases.empty() && made.phases.back() == '\n') made.phases.pop_back();
  }
  int status = 0;
  rusage used{};
  wait4(child, &status, 0, &used);
  made.peakMb = static_cast<double>(used.ru_maxrss) / 1024.0;
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
  made.cpuMs = ms(used.ru_utime) + ms(used.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || made.ms == 0.0)
    throw std::runtime_error("the game did not show its first frame (is there a display?)");
  return made;
}

void print(const char* which, const std::vector<Launch>& launches) {
  std::vector<double> ms, mb, cpu;
  for (const Launch& l : launches) {
    ms.push_back(l.ms);
    mb.push_back(l.peakMb);
    cpu.push_back(l.cpuMs);
  }
  std::printf("bench start: %s launch: median %.0f ms, best %.0f ms (%zu launches), CPU of the whole launch median "
              "%.0f ms, peak memory median %.1f MB; last: %s\n",
              which, percentile(ms, 0.5), percentile(ms, 0.0), ms.size(), percentile(cpu, 0.5), percentile(mb, 0.5),
              launches.back().phases.c_str());
}

void runStartBench(const StartOptions& o) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("highway-hop-start-" + std::to_string(getpid()));
  // Removed however the launches end, a failed one included.
  struct RemovedAtEnd {
    std::filesystem::path folder;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } removed{root};
  std::vector<Launch> first, second;
  for (int r = 0; r < o.repeats; ++r) {
    // A fresh cache folder each time: the first launch finds nothing kept.
    const std::filesystem::path cache = root / ("cache" + std::to_string(r));
    std::filesystem::create_directories(cache);
    first.push_back(launch(cache, root / "config", root / "data"));
    second.push_back(launch(cache, root / "config", root / "data"));
  }
  print("first", first);
  print("second", second);
}

}  // namespace

void addStartBench(CLI::App& bench) {
  auto options = std::make_shared<StartOptions>();
  CLI::App* start = bench.add_subcommand("start", "Time from process start to the first frame on screen");
  start->add_option("--repeats", options->repeats, "Launches of each kind")
      ->capture_default_str()
      ->transform(countValue(1, 100));
  start->callback([options] {
    try {
      runStartBench(*options);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "highway-hop bench start: %s\n", e.what());
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace hh
