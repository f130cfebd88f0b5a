#pragma once

#include "platform/component.hpp"

namespace hh {

class GameMenu;

// The continue button looks as a tap would go: bright while the diamonds
// shown cover the price shown, dimmed as the shop's unaffordable buy buttons
// are while they do not. It still takes a tap, which the offer answers with
// its message.
class ContinueButtonLook final : public Component {
 public:
  const GameMenu* hud = nullptr;
  void frame() override;
};

}  // namespace hh
