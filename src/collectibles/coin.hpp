#pragma once
#include "platform/game_object.hpp"

namespace hh {

// The coin template's own component. It has no behaviour; nothing reads its
// fields, which the scene may still set.
class coin {
 public:
  float maxdist = 20.0f;
  GameObject magnet;
};

}  // namespace hh
