#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/log.hpp"

namespace hh {

class GameScene;

// One frame of the sim's trace: the run's state after the frame's steps and
// routines, with the log lines written during it.
nlohmann::ordered_json traceFrame(GameScene& game, const std::vector<Log::Line>& lines);

}  // namespace hh
