#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/object_id.hpp"

namespace hh {

// A picture by name; the renderer knows how to draw each one.
struct Sprite {
  std::string name;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

// Where a widget sits on its canvas, in fractions of the screen (0,0 at the
// bottom left), centred on anchor.
struct Rect {
  glm::vec2 anchor{0.5f};
  glm::vec2 size{0.1f};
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

  bool enabled = true;
  Rect rect;
  glm::vec4 color{1.0f};

 private:
  std::string name_;
  ObjectId object_;
};

class Canvas : public Widget {
 public:
  using Widget::Widget;
};

class Button : public Widget {
 public:
  using Widget::Widget;
  void onClick(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  // A click reaches the handlers only while the button can be pressed.
  void click() const {
    if (!interactable || !enabled) return;
    for (const auto& h : handlers_) h();
  }
  Sprite picture;
  bool interactable = true;
  std::string caption;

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

// Plays clips chosen by integer parameters, as the tutorial arrows do.
class Animator : public Widget {
 public:
  using Widget::Widget;
  std::map<std::string, int> parameters;
  float playbackTime = 0.0f;
};

}  // namespace hh
