#pragma once
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/scene.hpp"

namespace hh {

class MainMenu;
class ShopMenu;
class GameMenu;
class PauseMenu;

// Creates the widgets of the four screens, each on a scene object of its own
// under its canvas's object, and hands them to the screen components.
void buildScreenWidgets(Scene& scene, MainMenu& mainMenu, ShopMenu& shopMenu, GameMenu& gameMenu,
                        PauseMenu& pauseMenu);

// Every button the screens give, by its widget name.
inline constexpr std::array<std::string_view, 18> kButtonNames{
    "startButton",    "shopButton",      "quit",          "yes",           "no",
    "pauseButton",    "continueButton",  "resumeButton",  "homeButton",    "playButton",
    "CloseButton",    "gasUpgrade",      "magnetUpgrade", "rocketUpgrade", "soundButton",
    "musicButton",    "soundPauseButton", "musicPauseButton"};
// Inline, so that the input file's parser needs no scene to check a name.
constexpr bool isButtonName(std::string_view name) {
  return std::find(kButtonNames.begin(), kButtonNames.end(), name) != kButtonNames.end();
}

// Taps a button by its name as a player would: the tap is released at the
// user interface's turn of the coming frame and acts if the button is usable
// then. Says whether it is usable now; an unknown name is never tapped.
bool press(Scene& scene, std::string_view name);

// How a screen field is read back by a player or a trace.
struct ScreenField {
  enum class Kind { Text, Value, Shown, Arrow };
  std::string_view field;   // the component's field name
  std::string_view widget;  // the widget's name in the scene
  Kind kind;
};
struct ScreenFields {
  std::string_view component;
  std::string_view canvas;
  std::vector<ScreenField> fields;
};
// The four screen components and their widget fields.
const std::vector<ScreenFields>& screenFields();

}  // namespace hh
