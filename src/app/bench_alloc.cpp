/*
 * Counts the heap allocations made inside game frames and groups them by call stack. The replaced
 * operator new and Bullet's allocator both pass through count(), which records only while the
 * counting flag is up. runAllocBench() raises that flag just around frame(), first for a scene
 * with no run going, then for the steady frames of a recorded run, and report() prints the totals
 * and their call sites. The counters are globals, so resetCounts() has to come before each
 * measured stretch.
 */
#include <cxxabi.h>
#include <execinfo.h>
#include <LinearMath/btAlignedAllocator.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/bench_commands.hpp"
#include "app/option_values.hpp"
#include "app/bench_run.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "scene/game_scene.hpp"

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
// Up while count() is at work, so that an allocation made from inside it returns at once and does
// not recurse.
bool inCounter = false;

void count() {
  if (!counting.load(std::memory_order_relaxed) || inCounter) return;
  inCounter = true;
  ++allocations;
  Site here;
  here.depth = backtrace(here.frames.data(), kDepth);
  // Slots past depth stay null from the initialiser, so comparing whole arrays also works for
  // stacks shorter than kDepth.
  auto same = [&](const Site& s) { return s.depth == here.depth && s.frames == here.frames; };
  auto* found = std::find_if(sites.begin(), sites.begin() + static_cast<std::ptrdiff_t>(siteCount), same);
  if (found != sites.begin() + static_cast<std::ptrdiff_t>(siteCount)) {
    ++found->count;
  } else if (siteCount < kMostSites) {
    // Once all 256 slots are taken a new stack is dropped, though it was already added to
    // allocations, so the printed sites can then sum to less than the total.
    here.count = 1;
    sites[siteCount++] = here;
  }
  inCounter = false;
}

#if HH_COUNTS_ALLOCATIONS
void* allocate(std::size_t size) {
  count();
  // malloc(0) may return null, which would pass for a failure here, while operator new must return
  // a real pointer for size 0.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
#endif

// Bullet's aligned allocator calls this hook instead of operator new, so its blocks are counted
// here; on failure it gets malloc's null and no exception.
void* bulletAlloc(std::size_t size) {
  count();
  return std::malloc(size);
}
void bulletFree(void* p) { std::free(p); }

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

constexpr std::size_t kWarmFrames = 3600;

struct AllocOptions {
  std::uint64_t seed = 1;
  int frames = 10800;
  int idleFrames = 600;
};

// Old entries may stay in sites: only the first siteCount are read, and a slot is overwritten
// whole when it is taken again.
void resetCounts() {
  allocations = 0;
  siteCount = 0;
}

std::string demangled(const char* symbol) {
  // "binary(mangled+0x12) [0x...]"
  std::string text(symbol);
  // For "hop(_Z3foov+0x12) [0x55]" open is 3 and plus is 11, so the 7 characters between them,
  // "_Z3foov", are demangled to "foo()". With no name between the two, as in "hop(+0x12)", the
  // text comes back as it is.
  const auto open = text.find('('), plus = text.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  const std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 ? name.get() : mangled;
}

// Sorts the table in place, most frequent stack first. The strings made here do not count
// themselves, since the flag is down whenever report() is called.
void printSites() {
  std::sort(sites.begin(), sites.begin() + static_cast<std::ptrdiff_t>(siteCount),
            [](const Site& a, const Site& b) { return a.count > b.count; });
  for (std::size_t i = 0; i < siteCount; ++i) {
    const Site& s = sites[i];
    std::printf("  %ld from:\n", s.count);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(s.frames.data(), s.depth), &std::free);
    // The first frames are the counter and the replaced operator new.
    for (int f = 3; f < s.depth; ++f) std::printf("      %s\n", demangled(symbols.get()[f]).c_str());
  }
}

void report(const char* what, long count, long frames) {
  std::printf("bench alloc: %s: %.2f allocations a frame (%ld in %ld frames)\n", what,
              frames ? static_cast<double>(count) / static_cast<double>(frames) : 0.0, count, frames);
  if (count) printSites();
}

void runAllocBench(const AllocOptions& o) {
  if (!HH_COUNTS_ALLOCATIONS) {
    std::fprintf(stderr, "highway-hop bench alloc: this build's sanitizer owns operator new; use a Release build\n");
    // Passes out through the parser to runCommandLine(), which returns the 1 as the exit code.
    throw CLI::RuntimeError(1);
  }
  // Set before any physics is made, so that Bullet's blocks are taken and given back by the same
  // pair.
  btAlignedAllocSetCustom(bulletAlloc, bulletFree);
  void* warm[1];
  backtrace(warm, 1);  // its first call loads what it needs, allocating

  const RecordedRun run = recordRun(o.seed, o.frames);
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  GameScene game(*store, makeBulletPhysics(), {o.seed});
  Scene& scene = game.scene();

  // Before any run: the scene with no run going, as behind the main menu.
  GameScene idle(*store, makeBulletPhysics(), {o.seed});
  idle.scene().start();
  for (int f = 0; f < 60; ++f) idle.scene().frame();
  resetCounts();
  for (int f = 0; f < o.idleFrames; ++f) {
    counting = true;
    idle.scene().frame();
    counting = false;
    idle.scene().log().take();
  }
  report("no run going", allocations, o.idleFrames);

  // The first minute is told apart from the rest: lists and pools grow to
  // the fullest road they meet once, and never again after.
  scene.start();
  long steady = 0;
  resetCounts();
  for (std::size_t f = 0; f < run.frames.size(); ++f) {
    // A run of 10800 frames is split here into 3600 and 7200. One of 3600 or fewer never gets here
    // and is reported once, as a whole run, after the loop.
    if (f == kWarmFrames) {
      report("a run's first minute, frames that spawn no row", allocations, steady);
      resetCounts();
      steady = 0;
    }
    replayFrame(game, run, f);
    // Frames that spawn a row run uncounted and are left out of steady too, so the average divides
    // by just the frames that were counted.
    counting = run.frames[f].steady;
    scene.frame();
    counting = false;
    // The log keeps its lines until taken, outside the frame.
    scene.log().take();
    steady += run.frames[f].steady ? 1 : 0;
  }
  report(run.frames.size() > kWarmFrames ? "the rest of the run, frames that spawn no row"
                                         : "a run, frames that spawn no row",
         allocations, steady);
}

}  // namespace

void addAllocBench(CLI::App& bench) {
  auto options = std::make_shared<AllocOptions>();
  CLI::App* alloc = bench.add_subcommand("alloc", "Count heap allocations in steady frames, no autopilot");
  alloc->add_option("--seed", options->seed, "Seed of the recorded run")->capture_default_str()->transform(seedValue());
  alloc->add_option("--frames", options->frames, "Frames of the run")
      ->capture_default_str()
      ->transform(countValue(1, 10000000));
  alloc->callback([options] { runAllocBench(*options); });
}

}  // namespace hh
