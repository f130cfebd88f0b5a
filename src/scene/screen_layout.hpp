#pragma once

#include <array>

#include "platform/component.hpp"

namespace hh {

class Button;
class Canvas;
class Label;
class Scene;

// The look of every screen in one place: finds the screens' widgets by name
// and sets their layout (on the 1080 x 1920 reference, anchored to the
// edges and corners they belong to) and style, and names each screen's main
// button. A widget the scene lacks is passed over.
void applyScreenLayout(Scene& scene);

// The shop's buy buttons look as a tap would go: bright while the coins shown
// cover the price shown, dimmed while they do not, a tick once the track is at
// its top level (where the price shows no coin). Each still takes a tap,
// which the shop answers with its message.
class ShopButtonLook final : public Component {
 public:
  // Finds the shop's widgets by name.
  void find(Scene& scene);
  void frame() override;

 private:
  struct Row {
    Button* button = nullptr;
    Label* price = nullptr;
  };
  const Canvas* shop_ = nullptr;
  const Label* coins_ = nullptr;
  std::array<Row, 3> rows_{};
};

}  // namespace hh
