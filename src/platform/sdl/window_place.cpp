/*
 * Judges whether a window's place can still be reached, by intersecting it with each display's
 * bounds.
 */
#include "platform/sdl/window_place.hpp"

#include <algorithm>

namespace hh::sdl {

namespace {

constexpr int kEnoughToCatch = 64;

}  // namespace

bool showsOnADisplay(const SDL_Rect& window, const std::vector<SDL_Rect>& displays) {
  return std::any_of(displays.begin(), displays.end(), [&](const SDL_Rect& d) {
    SDL_Rect shown;
    // A window smaller than the limit must show whole: one 40 wide needs 40, one 540 wide needs
    // 64.
    return SDL_IntersectRect(&window, &d, &shown) == SDL_TRUE && shown.w >= std::min(kEnoughToCatch, window.w) &&
           shown.h >= std::min(kEnoughToCatch, window.h);
  });
}

std::vector<SDL_Rect> displayBounds() {
  std::vector<SDL_Rect> bounds;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) bounds.push_back(r);
  }
  return bounds;
}

}  // namespace hh::sdl
