#pragma once
#include "platform/sdl/linked.hpp"

#include <SDL.h>

#include <vector>

namespace hh::sdl {

// Whether a window at this place would show enough of itself on one of the
// displays to be caught and moved (a corner of 64 x 64 points at least); a
// window kept from a display since unplugged would not.
bool showsOnADisplay(const SDL_Rect& window, const std::vector<SDL_Rect>& displays);

// The displays' bounds as SDL has them now.
std::vector<SDL_Rect> displayBounds();

}  // namespace hh::sdl
