/*
 * Decides whether a widget is seen, walking up from its object to the nearest canvas.
 */
#include "platform/widgets.hpp"

#include "platform/scene.hpp"

namespace hh {

const Canvas* Widget::canvas() const {
  if (!scene_) return nullptr;
  for (GameObject o{const_cast<Scene*>(scene_), object_}; o; o = o.parent())
    if (const Canvas* c = scene_->canvasOn(o.id())) return c;
  return nullptr;
}

bool Widget::shown() const {
  if (!enabled) return false;
  if (!scene_) return true;
  if (!GameObject{const_cast<Scene*>(scene_), object_}.activeInHierarchy()) return false;
  const Canvas* c = canvas();
  // A canvas can find itself here; without the test against this, shown() would call itself
  // without end.
  return !c || c == this || c->shown();
}

}  // namespace hh
