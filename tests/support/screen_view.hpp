#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/scene.hpp"

namespace hh::test {

// The screens as a player meets them: a tap acts only on a usable button.
// It acts at once, between frames, so that a test reads the screen it leads
// to without running a frame; the game's own taps wait for the user
// interface's turn.
inline bool tap(Scene& scene, std::string_view button) {
  auto* b = dynamic_cast<Button*>(scene.findWidget(button));
  if (!b || !b->usable()) return false;
  b->click();
  return true;
}

// Whether a widget can be seen: buttons must also be usable.
inline bool seen(Scene& scene, std::string_view name) {
  const Widget* w = scene.findWidget(name);
  if (!w) ADD_FAILURE() << "no widget " << name;
  if (!w) return false;
  if (auto* b = dynamic_cast<const Button*>(w)) return b->usable();
  return w->shown();
}

inline std::string text(Scene& scene, std::string_view label) {
  const auto* l = dynamic_cast<const Label*>(scene.findWidget(label));
  if (!l) ADD_FAILURE() << "no label " << label;
  return l ? l->text : std::string();
}

}  // namespace hh::test
