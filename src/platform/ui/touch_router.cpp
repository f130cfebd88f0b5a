/*
 * Offers a frame's input to the buttons in a fixed order: touches, then taps by name, then keys.
 * The owning button is remembered between calls as an index into the scene's widgets, so a router
 * must stay with one scene while a touch is held.
 */
#include "platform/ui/touch_router.hpp"

#include "platform/scene.hpp"
#include "platform/ui/layout.hpp"

namespace hh::ui {

Button* TouchRouter::owner(Scene& scene) const {
  return owner_ == kNone ? nullptr : static_cast<Button*>(scene.widgets()[owner_].get());
}

void TouchRouter::route(Scene& scene) {
  const auto& widgets = scene.widgets();
  scene.input().removeTouches([&](const Touch& t) {
    if (Button* b = owner(scene)) {
      // A button that stops being usable during a touch still keeps that touch, but shows
      // unpressed and does not click.
      const bool inside = b->usable() && boxOf(*b, scene.screen).contains(t.position);
      b->pressed = inside && (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved ||
                              t.phase == TouchPhase::Stationary);
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
        // Ownership ends before the click, so code run by the click finds no button held.
        owner_ = kNone;
        if (inside && t.phase == TouchPhase::Ended) b->click();
      }
      return true;
    }
    // A touch that began off the buttons stays the game's, even when it slides onto one.
    if (t.phase != TouchPhase::Began) return false;
    // The last drawn lies on top.
    for (std::size_t i = widgets.size(); i-- > 0;) {
      auto* b = dynamic_cast<Button*>(widgets[i].get());
      if (!b || !b->usable() || !boxOf(*b, scene.screen).contains(t.position)) continue;
      owner_ = i;
      b->pressed = true;
      return true;
    }
    return false;
  });

  for (std::string_view name : scene.input().buttonTaps())
    if (auto* b = dynamic_cast<Button*>(scene.findWidget(name))) b->click();

  Input& input = scene.input();
  // A pad's south button is Enter and up at once: when it presses a button,
  // the up is the button's too, as a tap on a button never also swipes.
  if ((input.keyDown(Key::Enter) || input.keyDown(Key::Space)) && pressKeyButton(scene, &Canvas::mainButtons))
    input.takeKey(Key::Up);
  if (input.keyDown(Key::Pause)) pressKeyButton(scene, &Canvas::pauseButtons);
}

// Canvases are tried in widget order and names in list order; a name without a usable button is
// passed over.
bool TouchRouter::pressKeyButton(Scene& scene, std::vector<std::string> Canvas::*buttons) {
  for (const auto& w : scene.widgets()) {
    auto* canvas = dynamic_cast<const Canvas*>(w.get());
    if (!canvas || !canvas->shown()) continue;
    for (const std::string& name : canvas->*buttons) {
      auto* b = dynamic_cast<Button*>(scene.findWidget(name));
      if (b && b->usable()) {
        b->click();
        return true;
      }
    }
  }
  return false;
}

}  // namespace hh::ui
