#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hh {

class GameScene;

// The frame loop shared by the soak and the monkey: the real scene over a
// real preferences file, the invariants checked after every frame and the
// memory sampled, failing loudly on the first broken rule. The analytics
// reports go to a queue in the data folder, damaged before the run starts
// when the folder is the run's own, and are uploaded to a hostile server on
// the loopback address that hangs, drips, floods and fails by turns; at the
// end, quitting must return promptly and every report be accounted for.
class SoakRun {
 public:
  // With an empty data folder, a fresh one is made, given the `saved`
  // integers and a damaged analytics queue before the game starts, and
  // removed at the end. Throws std::runtime_error when the folder is in use
  // by another copy.
  SoakRun(std::string command, std::uint64_t seed, const std::filesystem::path& dataDir,
          const std::vector<std::pair<std::string, int>>& saved = {});
  ~SoakRun();
  SoakRun(const SoakRun&) = delete;
  SoakRun& operator=(const SoakRun&) = delete;

  GameScene& game();
  // Runs the frames, calling `beforeFrame` ahead of each; returns the exit
  // code: 0 with a summary on stdout (`what` adds what the driver did), 1
  // naming the rule and the frame that broke it on stderr.
  int run(std::int64_t frames, const std::function<void()>& beforeFrame, const std::function<std::string()>& what);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace hh
