#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/scene.hpp"

namespace hh {
class MainMenu;
class ShopMenu;
class GameMenu;
class PauseMenu;
class SoundManager;
}  // namespace hh

// What every screen is declared with: the palette, the looks, the table row
// a widget is declared by, and the builder that makes a screen from its rows.
namespace hh::screens {

// The palette: a night-blue glass for panels, warm orange for the button
// that moves the game on, blue for the others, red for leaving.
inline glm::vec4 rgb(unsigned hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}
inline const glm::vec4 kPanel = rgb(0x18203d, 0.9f);
inline const glm::vec4 kGlass = rgb(0x18203d, 0.62f);
inline const glm::vec4 kRim = rgb(0xffffff, 0.22f);
inline const glm::vec4 kGo = rgb(0xff8a1f);
inline const glm::vec4 kBlue = rgb(0x2d9cdb);
inline const glm::vec4 kRed = rgb(0xe8424b);
inline const glm::vec4 kGreen = rgb(0x2fbf71);
inline const glm::vec4 kGold = rgb(0xffc629);
inline const glm::vec4 kInk = rgb(0x10142a, 0.75f);
inline const glm::vec4 kSpent = rgb(0x4a5170);
inline const glm::vec4 kSpentText = rgb(0xffffff, 0.55f);
// A screen's backdrop: the world behind it dimmed to night, the more the
// more the screen wants the player's eye.
inline glm::vec4 night(float alpha) { return rgb(0x0b1024, alpha); }

// The height of the headings over the score and the shop's level labels.
inline constexpr float kCaptionHeight = 44.0f;

// The anchors, short, so that a row's layout reads at a glance.
inline constexpr Anchor TL = Anchor::TopLeft, T = Anchor::Top, TR = Anchor::TopRight, C = Anchor::Centre,
                        BL = Anchor::BottomLeft, B = Anchor::Bottom, BR = Anchor::BottomRight;

// What a widget is, with what it starts with.
struct Kind {
  enum class Of { Canvas, Box, Button, Label, RichLabel, Slider, Image, Arrow };
  Of of;
  // A canvas's title, a button's caption, a label's text, an image's picture.
  std::string_view words;
  float top;  // a slider's greatest value
};
// A screen, shown and hidden as a whole; its layout places its title.
inline Kind canvas(std::string_view title = {}) { return {Kind::Of::Canvas, title, 1.0f}; }
// A scene object that groups others, with a plain widget for its place.
inline Kind box() { return {Kind::Of::Box, {}, 1.0f}; }
// A button shows its caption beside the picture its look gives it; an
// icon-only button has none.
inline Kind button(std::string_view caption = {}) { return {Kind::Of::Button, caption, 1.0f}; }
inline Kind label(std::string_view text) { return {Kind::Of::Label, text, 1.0f}; }
inline Kind richLabel(std::string_view text) { return {Kind::Of::RichLabel, text, 1.0f}; }
inline Kind slider(float top = 1.0f) { return {Kind::Of::Slider, {}, top}; }
// A power slot's image has no picture until the HUD gives it the running power's.
inline Kind image(std::string_view picture = {}) { return {Kind::Of::Image, picture, 1.0f}; }
// A tutorial arrow: an image showing the picture of its name, and the
// controller of its clips on a child named after it.
inline Kind arrow() { return {Kind::Of::Arrow, {}, 1.0f}; }

// A widget's style, made by one of the looks below and finished in place.
struct Look : Style {
  Look& filled(glm::vec4 colour) {
    fill = colour;
    return *this;
  }
  Look& lettering(glm::vec4 colour, float outlineWidth) {
    textColor = colour;
    textOutlineWidth = outlineWidth;
    return *this;
  }
  Look& heading(std::string words, float size = Style{}.captionSize) {
    caption = std::move(words);
    captionSize = size;
    return *this;
  }
  Look& text(Font f, float size) {
    font = f;
    textSize = size;
    return *this;
  }
  Look& inCapitals() {
    capitals = true;
    return *this;
  }
  Look& zeroFillDimmed() {
    dimLeadingZeros = true;
    return *this;
  }
  Look& counting() {
    countsUp = true;
    return *this;
  }
  Look& celebrated() {
    celebrates = true;
    return *this;
  }
  Look& dimming(glm::vec4 backdrop) {
    dimsBehind = backdrop;
    return *this;
  }
  Look& warningBelow(float share) {
    warnsBelow = share;
    return *this;
  }
  Look& glowing() {
    glowsWhenShown = true;
    return *this;
  }
  Look& floatingGains() {
    floatsGains = true;
    return *this;
  }
};
Look buttonLook(glm::vec4 fill, Shape shape, std::string icon, float textSize = 72.0f);
Look labelLook(float textSize, Shape shape = Shape::None, std::string icon = {}, Font font = Font::Display);
// A panel's heading is its title, inside at the top.
Look panelLook(std::string title = {}, glm::vec4 fill = kPanel);
Look sliderLook(glm::vec4 accent, std::string icon = {});
// An image: the picture it shows is its own.
Look pictureLook();
// A canvas's fill dims the world behind the screen.
Look canvasLook(glm::vec4 backdrop);

// How the trace shows a widget: its text, its value, whether it is shown (a
// button: whether it can be used), or an arrow's shown flag and clip.
enum class Shows { Nothing, Text, Value, Shown, Arrow };
struct Traced {
  Traced(Shows s = Shows::Nothing, std::string_view name = {}) : shows(s), field(name) {}
  Shows shows;
  std::string_view field;  // its component's name for it, when not the widget's
};

// The components a screen's widgets are handed to.
struct Receivers {
  Scene& scene;
  std::tuple<MainMenu&, ShopMenu&, GameMenu&, PauseMenu&, SoundManager&> components;
};
using Give = void (*)(const Receivers&, Widget&);

template <class T>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Owner = C;
  using Type = T;
};
// Hands a widget to a component's member: a pointer to the widget, or for a
// GameObject member, the widget's scene object.
template <auto member>
void giveOne(const Receivers& to, Widget& w) {
  using M = MemberOf<decltype(member)>;
  auto& owner = std::get<typename M::Owner&>(to.components);
  if constexpr (std::is_same_v<typename M::Type, GameObject>)
    owner.*member = to.scene.object(w.object());
  else
    owner.*member = &dynamic_cast<std::remove_pointer_t<typename M::Type>&>(w);
}
template <auto... members>
void give(const Receivers& to, Widget& w) {
  (giveOne<members>(to, w), ...);
}
// A widget no component holds: the screens' look alone sets it.
inline void keepToTheLook(const Receivers&, Widget&) {}

// One widget of a screen.
struct Row {
  std::string_view name;
  Kind kind;
  std::string_view parent;  // a row above it; none: the screen's canvas
  Layout layout;
  Look look;
  Traced trace;
  Give give;
};

// Where a row's widget lies in a window wider than it is tall.
struct WidePlace {
  std::string_view name;
  Layout layout;
};

// A screen: its canvas's row first, then its widgets, each after its parent.
// The trace shows the rows' fields in this order. A row its wide places do
// not name keeps its layout in a wide window.
struct Screen {
  std::string_view component;  // the trace's name for the screen
  std::vector<std::string_view> mainButtons;
  std::vector<Row> rows;
  std::vector<std::string_view> pauseButtons = {};
  std::vector<WidePlace> wide = {};
};

// Makes a screen's widgets, each on a scene object of its own under its
// parent's, with its look and its places, and hands each to its components.
// Throws std::logic_error for a parent not made before its child, or a wide
// place naming no row of the screen.
void build(const Screen& screen, const Receivers& to);

}  // namespace hh::screens
