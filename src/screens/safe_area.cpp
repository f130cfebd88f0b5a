/*
 * Gives each panel the safe box divided by the screen size, and again only when the screen differs
 * from the last one fitted.
 */
#include "screens/safe_area.hpp"

namespace hh {

void SafeArea::fit() {
  if (fitted_ == scene_.screen) return;
  fitted_ = scene_.screen;
  const ui::Box safe = scene_.screen.safeArea();
  const glm::vec2 size = scene_.screen.size;
  for (Canvas* panel : panels) panel->area = {safe.min / size, safe.max / size};
}

}  // namespace hh
