#include <cxxabi.h>
#include <execinfo.h>
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/bench/bench_commands.hpp"
#include "app/option_values.hpp"
#include "platform/data_dir.hpp"
#include "platform/services/queued_analytics.hpp"
#include "players/autopilot_hands.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "services/analytics_manager.hpp"

// AddressSanitizer brings its own operator new, which must stay in charge.
#if defined(__SANITIZE_ADDRESS__)
#define HH_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HH_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef HH_COUNTS_ALLOCATIONS
#define HH_COUNTS_ALLOCATIONS 1
#endif

// Every heap allocation of the program goes through here; only while the
// alloc bench is counting does it do more than malloc.
namespace {

constexpr int kDepth = 10;
constexpr std::size_t kMostSites = 256;

struct Site {
  std::array<void*, kDepth> frames{};
  int depth = 0;
  long count = 0;
};

std::atomic<bool> counting{false};
long allocations = 0;
// Fixed storage: the counter must not allocate while it counts.
std::array<Site, kMostSites> sites;
std::size_t siteCount = 0;

#if HH_COUNTS_ALLOCATIONS
bool inCounter = false;

// Kept out of line, as is allocate, so that a call site's frames start
// below theirs (see printSites).
[[gnu::noinline]] void count() {
  if (!counting.load(std::memory_order_relaxed) || inCounter) return;
  inCounter = true;
  ++allocations;
  Site here;
  here.depth = backtrace(here.frames.data(), kDepth);
  auto same = [&](const Site& s) { return s.depth == here.depth && s.frames == here.frames; };
  auto* found = std::find_if(sites.begin(), sites.begin() + static_cast<std::ptrdiff_t>(siteCount), same);
  if (found != sites.begin() + static_cast<std::ptrdiff_t>(siteCount)) {
    ++found->count;
  } else if (siteCount < kMostSites) {
    here.count = 1;
    sites[siteCount++] = here;
  }
  inCounter = false;
}

[[gnu::noinline]] void* allocate(std::size_t size) {
  count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
#endif

}  // namespace

#if HH_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace hh {

namespace {

constexpr int kWarmFrames = 3600;

struct AllocOptions {
  std::uint64_t seed = 1;
  int frames = 10800;
  int idleFrames = 600;
};

void resetCounts() {
  allocations = 0;
  siteCount = 0;
}

std::string demangled(const char* symbol) {
  // "binary(mangled+0x12) [0x...]"
  std::string text(symbol);
  const auto open = text.find('('), plus = text.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  const std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 ? name.get() : mangled;
}

void printSites(const std::array<Site, kMostSites>& found, std::size_t count) {
  std::array<Site, kMostSites> sorted = found;
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count),
            [](const Site& a, const Site& b) { return a.count > b.count; });
  for (std::size_t i = 0; i < count; ++i) {
    const Site& s = sorted[i];
    std::printf("  %ld from:\n", s.count);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(s.frames.data(), s.depth), &std::free);
    // The first two are the counter's own; operator new hands over to
    // allocate as its last act, leaving no frame, or is listed first.
    for (int f = 2; f < s.depth; ++f) std::printf("      %s\n", demangled(symbols.get()[f]).c_str());
  }
}

// What one kind of frame allocated, with its own call sites.
struct Tally {
  long allocations = 0;
  long frames = 0;
  std::array<Site, kMostSites> sites{};
  std::size_t siteCount = 0;
};

// Adds what the counter holds to a tally, site by site, and empties the
// counter unless told to keep it for another tally.
void addCounts(Tally& into, bool empty = true) {
  into.allocations += allocations;
  for (std::size_t i = 0; i < siteCount; ++i) {
    const Site& s = sites[i];
    auto* end = into.sites.begin() + static_cast<std::ptrdiff_t>(into.siteCount);
    auto* same = std::find_if(into.sites.begin(), end,
                              [&](const Site& t) { return t.depth == s.depth && t.frames == s.frames; });
    if (same != end)
      same->count += s.count;
    else if (into.siteCount < kMostSites)
      into.sites[into.siteCount++] = s;
  }
  if (empty) resetCounts();
}

void report(const char* what, const Tally& t) {
  std::printf("bench alloc: %s: %.2f allocations a frame (%ld in %ld frames)\n", what,
              t.frames ? static_cast<double>(t.allocations) / static_cast<double>(t.frames) : 0.0, t.allocations,
              t.frames);
  if (t.allocations) printSites(t.sites, t.siteCount);
}

// One frame as `sim --autopilot` runs it, counted whole: the autopilot's
// turn, the frame, and taking the frame's log lines and analytics items.
void countedFrame(GameScene& game, AutopilotHands* pilot, Log::Taken& lines, std::vector<std::string>& reported) {
  counting = true;
  if (pilot) pilot->beforeFrame();
  game.scene().frame();
  game.scene().log().take(lines);
  game.analytics().takeReported(reported);
  counting = false;
}

void runAllocBench(const AllocOptions& o) {
  if (!HH_COUNTS_ALLOCATIONS) {
    std::fprintf(stderr, "highway-hop bench alloc: this build's sanitizer owns operator new; use a Release build\n");
    throw CLI::RuntimeError(1);
  }
  void* warm[1];
  backtrace(warm, 1);  // its first call loads what it needs, allocating

  // A saved game in a folder of the bench's own, as play keeps one, so that
  // the saves at every coin and the analytics queue's writes are counted as
  // the player's are.
  std::string folder = (std::filesystem::temp_directory_path() / "highway-hop-alloc-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::fprintf(stderr, "highway-hop bench alloc: cannot make a data folder in %s\n", folder.c_str());
    throw CLI::RuntimeError(1);
  }
  struct RemovedAtEnd {
    std::filesystem::path folder;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } removed{folder};
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::open(preferencesFile(folder), log);
  // Play's own analytics queue, beside the saved game; with the default
  // settings nothing is sent and the frame writes the queue's file.
  QueuedAnalytics analytics(analyticsFile(folder), AnalyticsUpload{}, HH_GAME_VERSION, log);
  const SceneServices services{{}, nullptr, &analytics, nullptr};
  Log::Taken lines;
  std::vector<std::string> reported;

  // Before any run: the scene with no run going, as behind the main menu.
  {
    GameScene idle(*store, makeBulletPhysics(), {o.seed}, services);
    idle.scene().start();
    idle.analytics().awaitDependencyCheck();
    for (int f = 0; f < 60; ++f) countedFrame(idle, nullptr, lines, reported);
    resetCounts();
    Tally still;
    for (; still.frames < o.idleFrames; ++still.frames) countedFrame(idle, nullptr, lines, reported);
    addCounts(still);
    report("no run going", still);
  }

  // The autopilot plays as in the sim, every frame counted: spawning rows,
  // crashes, offers and the screens between runs included. The first minute
  // is told apart from the rest: lists and pools grow to the fullest road
  // they meet once, and never again after.
  GameScene game(*store, makeBulletPhysics(), {o.seed}, services);
  const GameManager& gm = game.gameManager();
  AutopilotHands pilot(game);
  game.scene().start();
  game.analytics().awaitDependencyCheck();
  Tally first, inRun, betweenRuns, afterFirst;
  resetCounts();
  for (int f = 0; f < o.frames; ++f) {
    const bool wasInRun = gm.gameStarted() && !gm.collided();
    countedFrame(game, &pilot, lines, reported);
    if (f < kWarmFrames) {
      ++first.frames;
      addCounts(first);
      continue;
    }
    Tally& t = wasInRun && gm.gameStarted() && !gm.collided() ? inRun : betweenRuns;
    ++t.frames;
    ++afterFirst.frames;
    // The whole run's tally takes the frame's counts before its kind does,
    // which then moves them on.
    addCounts(afterFirst, false);
    addCounts(t);
  }
  report("the autopilot's first minute, every frame", first);
  report("after it, frames of a run (rows spawned included)", inRun);
  report("after it, frames between runs (crashes, offers, screens)", betweenRuns);
  report("after it, every frame", afterFirst);
}

}  // namespace

void addAllocBench(CLI::App& bench) {
  auto options = std::make_shared<AllocOptions>();
  CLI::App* alloc = bench.add_subcommand("alloc", "Count heap allocations in every frame of an autopilot run");
  alloc->add_option("--seed", options->seed, "Seed of the run")->capture_default_str()->transform(seedValue());
  alloc->add_option("--frames", options->frames, "Frames of the run")
      ->capture_default_str()
      ->transform(countValue(1, 10000000));
  alloc->callback([options] { runAllocBench(*options); });
}

}  // namespace hh
