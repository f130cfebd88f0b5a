#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/log.hpp"

namespace hh {

class GameScene;

// One frame of the sim's trace: the run's state and the screens after the
// frame's steps and routines, with the log lines written and the analytics
// items reported during it.
nlohmann::ordered_json traceFrame(GameScene& game, std::span<const Log::Line> lines,
                                  const std::vector<std::string>& reported);

}  // namespace hh
