/*
 * Turns a screen's table into live widgets and holds the looks the tables are written with. For
 * each row, build creates a scene object, hangs it under its parent, makes the widget of the row's
 * kind, sets its layout and style, and only then hands it to its components. Wide layouts follow
 * once all the rows exist. A mistake in a table's parents or wide places throws while the screen
 * is being built.
 */
#include "scene/screens/kit.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace hh::screens {

namespace {

// Every look's words are outlined in ink, so that they read over the moving world.
Look inked() {
  Look s;
  s.textOutline = kInk;
  return s;
}

// An empty parent name means the canvas. Any other is looked up among the widgets made so far,
// which is why the order of rows matters.
GameObject parentOf(Scene& scene, const Row& row, GameObject canvas) {
  if (row.parent.empty()) return canvas;
  const Widget* parent = scene.findWidget(row.parent);
  if (!parent)
    throw std::logic_error(fmt::format("the widget \"{}\" names \"{}\" as its parent, which is not made before it",
                                       row.name, row.parent));
  return scene.object(parent->object());
}

// Makes the widget and sets what its kind alone decides; build adds the layout and look
// afterwards. The row's words go to a different member for each kind, and a box, slider or arrow
// ignores them.
Widget& make(Scene& scene, const Row& row, GameObject on) {
  const std::string name(row.name);
  const std::string words(row.kind.words);
  switch (row.kind.of) {
    case Kind::Of::Canvas: {
      auto& c = scene.addWidget<Canvas>(name, on);
      c.title = words;
      return c;
    }
    case Kind::Of::Box: return scene.addWidget<Widget>(name, on);
    case Kind::Of::Button: {
      auto& b = scene.addWidget<Button>(name, on);
      b.caption = words;
      return b;
    }
    case Kind::Of::Label:
    case Kind::Of::RichLabel: {
      // Both label kinds share one widget class, and this flag tells the rich one apart.
      auto& l = scene.addWidget<Label>(name, on, row.kind.of == Kind::Of::RichLabel);
      l.text = words;
      return l;
    }
    case Kind::Of::Slider: {
      auto& s = scene.addWidget<Slider>(name, on);
      s.maxValue = row.kind.top;
      return s;
    }
    case Kind::Of::Image: {
      auto& i = scene.addWidget<Image>(name, on);
      i.sprite = {words};
      return i;
    }
    case Kind::Of::Arrow: {
      auto& i = scene.addWidget<Image>(name, on);
      i.sprite = {name};
      // The animator sits on a child object of its own, so the arrow's object carries just the
      // image. Its "clipno" starts at 0.
      const std::string clips = name + "Clip";
      GameObject controller = scene.create(clips);
      controller.setParent(on);
      scene.addWidget<Animator>(clips, controller).parameters["clipno"] = 0;
      return i;
    }
  }
  // Each case returns, so this is reached only by a value outside the enum.
  throw std::logic_error(fmt::format("the widget \"{}\" is of no kind", row.name));
}

}  // namespace

Look buttonLook(glm::vec4 fill, Shape shape, std::string icon, float textSize) {
  Look s = inked();
  s.shape = shape;
  s.fill = fill;
  s.edge = kRim;
  s.edgeWidth = 6.0f;
  s.font = Font::Display;
  s.textSize = textSize;
  s.icon = std::move(icon);
  return s;
}

Look labelLook(float textSize, Shape shape, std::string icon, Font font) {
  Look s = inked();
  s.shape = shape;
  // A label without a shape gets a clear fill and no edge, leaving just its words and icon.
  s.fill = shape == Shape::None ? glm::vec4{0.0f} : kGlass;
  s.edge = kRim;
  s.edgeWidth = shape == Shape::None ? 0.0f : 4.0f;
  s.font = font;
  s.textSize = textSize;
  s.icon = std::move(icon);
  s.textOutlineWidth = 5.0f;
  return s;
}

Look panelLook(std::string title, glm::vec4 fill) {
  Look s = inked();
  s.shape = Shape::Panel;
  s.fill = fill;
  s.edge = kRim;
  s.edgeWidth = 5.0f;
  s.cornerRadius = 44.0f;
  s.caption = std::move(title);
  s.font = Font::Display;
  s.textSize = 68.0f;
  return s;
}

Look sliderLook(glm::vec4 accent, std::string icon) {
  Look s = inked();
  s.fill = kGlass;
  s.accent = accent;
  s.icon = std::move(icon);
  return s;
}

Look pictureLook() { return inked(); }

Look canvasLook(glm::vec4 backdrop) { return inked().filled(backdrop); }

void build(const Screen& screen, const Receivers& to) {
  Scene& scene = to.scene;
  GameObject canvas;  // the first row's object, the root of the rest
  for (const Row& row : screen.rows) {
    GameObject o = scene.create(std::string(row.name));
    // The first row finds no canvas yet and so stays without a parent, becoming the root.
    if (canvas) o.setParent(parentOf(scene, row, canvas));
    Widget& w = make(scene, row, o);
    w.layout = row.layout;
    w.style = row.look;
    if (auto* c = dynamic_cast<Canvas*>(&w)) {
      c->mainButtons.assign(screen.mainButtons.begin(), screen.mainButtons.end());
      c->pauseButtons.assign(screen.pauseButtons.begin(), screen.pauseButtons.end());
    }
    if (!canvas) canvas = o;
    // Handing over comes last, so a component receives a widget already placed and styled.
    row.give(to, w);
  }
  for (const WidePlace& p : screen.wide) {
    // The scene's lookup covers other screens' widgets too, so the name is first checked against
    // this screen's own rows. Otherwise a stray name could change another screen's layout.
    const bool ofTheScreen =
        std::any_of(screen.rows.begin(), screen.rows.end(), [&](const Row& row) { return row.name == p.name; });
    Widget* w = ofTheScreen ? scene.findWidget(p.name) : nullptr;
    if (!w)
      throw std::logic_error(
          fmt::format("the wide place of \"{}\" names no widget of the screen {}", p.name, screen.component));
    w->wideLayout = p.layout;
  }
}

}  // namespace hh::screens
