#pragma once

#include "platform/component.hpp"

namespace hh {

class ShopMenu;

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
