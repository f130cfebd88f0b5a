#pragma once

#include "platform/component.hpp"

namespace hh {

class Scene;
class ShopMenu;

// The look of every screen in one place: finds the screens' widgets by name
// and sets their layout (on the 1080 x 1920 reference, anchored to the
// edges and corners they belong to) and style, and names each screen's main
// button. A widget the scene lacks is passed over.
void applyScreenLayout(Scene& scene);

// The shop's buy buttons look as a tap would go: bright while the coin total
// the shop charges against covers the price shown, dimmed while it does not
// (the counting coin label may still show more), a tick once the track is at
// its top level (where the price shows no coin). Each still takes a tap,
// which the shop answers with its message.
class ShopButtonLook final : public Component {
 public:
  const ShopMenu* shop = nullptr;
  void frame() override;
};

}  // namespace hh
