#pragma once
#include <string_view>
#include <vector>

#include "scene/screens/kit.hpp"

// The four screens together: made in one order, their buttons, the fields
// the trace reads, and the banner that lies over them all.
namespace hh::screens {

// Makes the main menu, the shop, the HUD and the pause screen, in that
// order, which is also the order they are drawn in.
void buildScreens(const Receivers& to);

// The advertising banner, on no canvas: it lies over every screen, in a
// strip the screens keep clear.
inline constexpr std::string_view kBanner = "banner";
Banner& buildBanner(Scene& scene);

// Every button the screens give, by its widget name, in the order made.
const std::vector<std::string_view>& buttonNames();
// Needs no scene, so that the input file's parser can check a name.
bool isButtonName(std::string_view name);

// Taps a button by its name as a player would: the tap is released at the
// user interface's turn of the coming frame and acts if the button is usable
// then. Says whether it is usable now; an unknown name is never tapped.
bool press(Scene& scene, std::string_view name);

// How a screen field is read back by a trace.
struct ScreenField {
  std::string_view field;   // the component's field name
  std::string_view widget;  // the widget's name in the scene
  Shows shows;
};
struct ScreenFields {
  std::string_view component;
  std::string_view canvas;
  std::vector<ScreenField> fields;  // the canvas's own "shown" first
};
// The four screen components and their widget fields, in the trace's order.
const std::vector<ScreenFields>& screenFields();

}  // namespace hh::screens
