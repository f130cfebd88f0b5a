#pragma once
#include <optional>
#include <vector>

#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

// Keeps panels inside the device's safe area: at start and whenever the
// screen changes size or insets, each panel's area becomes the part of the
// window that the insets leave, so no widget lies under a notch or a
// rounded corner.
class SafeArea : public Component {
 public:
  explicit SafeArea(Scene& scene) : scene_(scene) {}

  std::vector<Canvas*> panels;

  void start() override { fit(); }
  void frame() override { fit(); }

 private:
  void fit();
  Scene& scene_;
  std::optional<ui::Screen> fitted_;
};

}  // namespace hh
