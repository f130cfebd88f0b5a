#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace hh {

class GameScene;

// A run the autopilot drove, kept as what a player would have done: the keys
// pressed in each frame and the frames in which a new run began. Replayed on
// a scene of the same seed it plays the same run with no autopilot at all,
// so that a benchmark times the game alone.
struct RecordedRun {
  std::uint64_t seed = 1;
  struct Frame {
    std::uint8_t keys = 0;  // bit k: Key k went down
    bool startsRun = false;
    bool paysContinue = false;
    // In a run from start to end and spawning no row: a frame like most.
    bool steady = false;
  };
  std::vector<Frame> frames;
  int score = 0;  // at the end: a replay that differs has gone astray
};

RecordedRun recordRun(std::uint64_t seed, int frames);

// Gives the scene the input of recorded frame `index` (from 0); call before
// the scene's frame.
void replayFrame(GameScene& game, const RecordedRun& run, std::size_t index);

// The world at its fullest: at least four traffic rows and 30 coins on the
// road with a power running.
int coinsOnRoad(GameScene& game);
bool fullestWorld(GameScene& game);

// A window's or picture's size as WIDTHxHEIGHT, each 16 to 8192; throws
// std::runtime_error naming the text otherwise.
glm::ivec2 parseSize(const std::string& text);

// Sorted copies, so that callers keep their samples in frame order.
double percentile(std::vector<double> samples, double share);

// The CPU time the whole process has used, every thread's (the software
// GL's included), in milliseconds: it moves far less with other work on the
// machine than the time on the clock.
double processCpuMs();

}  // namespace hh
