#pragma once
// Included first by every header here, so that a target that does not link this
// backend fails at the include: components reach input through
// platform/input.hpp.
#ifndef HH_SDL_LINKED
#error "platform/sdl belongs to the hh_sdl backend; link hh_sdl to include it"
#endif
