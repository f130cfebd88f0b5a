#pragma once
#include <string>

namespace hh::gl {

// The GL driver keeps the shaders it compiles in a cache of its own, Mesa's
// under the user's cache folder. On a full disk Mesa's software driver dies
// of SIGBUS writing that cache's index, so the game lets the driver keep it
// only where its folder has room, and leaves it to the player's own
// MESA_SHADER_CACHE_DISABLE where that is set. Without the driver's cache
// Mesa keeps no program binaries, so the game's own kept programs
// (program.hpp) go with it. Call before the first GL context is made; gives
// the line to log when the cache was switched off, else nothing.
std::string keepDriverCacheOnlyWithRoom();

// Whether the driver keeps the shaders it compiles this launch: not where
// the player's variables, or the rule above, switched its cache off.
bool driverKeepsShaders();

}  // namespace hh::gl
