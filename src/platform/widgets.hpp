#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/advertising.hpp"
#include "platform/object_id.hpp"

namespace hh {

class Scene;
class Canvas;

// A picture by name; the renderer knows how to draw each one.
struct Sprite {
  std::string name;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

// Where a widget sits on its canvas, in fractions of the screen (0,0 at the
// bottom left), centred on anchor. Used while the widget has no layout.
struct Rect {
  glm::vec2 anchor{0.5f};
  glm::vec2 size{0.1f};
};

// The point of its canvas that a widget keeps its distance to as the screen
// changes shape.
enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

// A widget's place in reference pixels of a 1080 x 1920 portrait screen
// (or, for a window wider than it is tall, of a 1920 x 1080 landscape one):
// its centre lies offset from its anchor (x right, y up), and the whole is
// scaled to fit the canvas. A zero size means no layout: rect places it.
struct Layout {
  Anchor anchor = Anchor::Centre;
  glm::vec2 offset{0.0f};
  glm::vec2 size{0.0f};
};

enum class Shape { None, Panel, Pill, Circle };
enum class Font { Display, Body };
enum class Align { Left, Centre, Right };

// How a widget looks. Sizes are reference pixels, like Layout's.
struct Style {
  Shape shape = Shape::None;
  glm::vec4 fill{0.0f};
  glm::vec4 edge{0.0f};  // a rim inside the shape
  float edgeWidth = 0.0f;
  float cornerRadius = 28.0f;
  // A soft drop shadow under the shape lifts it off the moving world.
  bool shadow = true;
  Font font = Font::Body;
  float textSize = 56.0f;  // the font's em, before any shrinking to fit
  glm::vec4 textColor{1.0f};
  glm::vec4 textOutline{0.0f, 0.0f, 0.0f, 0.55f};
  float textOutlineWidth = 4.0f;
  Align align = Align::Centre;
  // A picture drawn at the left of the box (or filling it when there is no
  // text), unless the widget names its own picture.
  std::string icon;
  glm::vec4 iconColor{1.0f};
  // A heading just above the box ("BEST", "COINS"); on a plain widget (a
  // panel), its title, inside at the top in the text's size.
  std::string caption;
  float captionSize = 40.0f;
  // A slider's filled part.
  glm::vec4 accent{1.0f};
  // Words shown in capitals, whatever their case (the headings' casing).
  bool capitals = false;
  // A counter's zero fill drawn faint, so that its live digits read first.
  bool dimLeadingZeros = false;
  // A number that counts up from nought each time its widget is shown.
  bool countsUp = false;
  // A moment to celebrate: a pulse and a burst of sparks each time it is shown.
  bool celebrates = false;
  // A tint over the whole screen under the widget: a box asking a question
  // dims the world and the screen behind it.
  glm::vec4 dimsBehind{0.0f};
  // A slider's fill flashing red while its share is below this.
  float warnsBelow = 0.0f;
  // A glow round the widget for a moment each time it is shown.
  bool glowsWhenShown = false;
  // A counter whose every rise floats up from it as "+1".
  bool floatsGains = false;
};

// The user-interface widgets, as state only; the renderer draws them. Each
// lives on a scene object, whose active flag shows or hides it, and has an
// enabled flag of its own.
class Widget {
 public:
  explicit Widget(std::string name, ObjectId object) : name_(std::move(name)), object_(object) {}
  virtual ~Widget() = default;
  const std::string& name() const { return name_; }
  ObjectId object() const { return object_; }

  // Seen on the screen: its canvas (the nearest canvas on its object or a
  // parent) enabled, its object and all its parents active, itself enabled.
  // A widget made outside a scene goes by its own flag alone.
  bool shown() const;
  // The canvas it lies on, or null.
  const Canvas* canvas() const;
  const Scene* scene() const { return scene_; }

  bool enabled = true;
  Rect rect;
  Layout layout;
  // Its place in a window wider than it is tall; with none it keeps its
  // layout there, at the size a phone turned on its side would give it.
  Layout wideLayout;
  Style style;
  glm::vec4 color{1.0f};

 private:
  friend class Scene;
  std::string name_;
  ObjectId object_;
  const Scene* scene_ = nullptr;
};

// A screen shown or hidden as a whole: every widget on its object or its
// children.
class Canvas : public Widget {
 public:
  using Widget::Widget;
  // The part of the window it lays its widgets out in, as fractions (min x,
  // min y, max x, max y); SafeArea keeps it inside the device's safe area.
  glm::vec4 area{0.0f, 0.0f, 1.0f, 1.0f};
  // The buttons Enter or Space press, first usable one first.
  std::vector<std::string> mainButtons;
  // The buttons the pause key (P, a pad's Start) presses, the same way.
  std::vector<std::string> pauseButtons;
  // The screen's title, drawn in the canvas's own layout box; a fill in its
  // style dims the world behind the screen.
  std::string title;
};

class Button : public Widget {
 public:
  using Widget::Widget;
  void onClick(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  // Can be seen and pressed: shown and interactable. Taps and the sim's
  // clicks alike reach the handlers only then.
  bool usable() const { return interactable && shown(); }
  void click() const {
    if (!usable()) return;
    for (const auto& h : handlers_) h();
  }
  Sprite picture;
  bool interactable = true;
  std::string caption;
  // Held down by a touch that began on it and is still inside it.
  bool pressed = false;

 private:
  std::vector<std::function<void()>> handlers_;
};

class Label : public Widget {
 public:
  Label(std::string name, ObjectId object, bool richText = false) : Widget(std::move(name), object), rich(richText) {}
  std::string text;
  bool rich;
};

class Slider : public Widget {
 public:
  using Widget::Widget;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  void set(float v) { value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
};

class Image : public Widget {
 public:
  using Widget::Widget;
  Sprite sprite;
};

// Plays clips chosen by integer parameters, as the tutorial arrows do. The
// scene advances the playback time while its object is active.
class Animator : public Widget {
 public:
  using Widget::Widget;
  std::map<std::string, int> parameters;
  float playbackTime = 0.0f;
};

// The advertising service's banner view on screen, once an advertisement has
// loaded into it.
class Banner : public Widget {
 public:
  using Widget::Widget;
  const BannerView* view = nullptr;
};

}  // namespace hh
