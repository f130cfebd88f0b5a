#include "platform/gl/overlay_pass.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <typeinfo>
#include <glm/vector_relational.hpp>

#include "platform/gl/ui_atlas_file.hpp"
#include "platform/gl/ui_pictures.hpp"
#include "platform/gl/ui_shaders.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/utf8.hpp"

namespace hh::gl {

namespace {

// Held down, a button sinks into its shadow and darkens.
constexpr float kPressDepth = 6.0f;
constexpr float kPressDarken = 0.82f;
constexpr float kShadowDrop = 10.0f;
constexpr float kShadowBlur = 12.0f;
// Room kept between a box's edge and its content, as a share of its height.
constexpr float kPadding = 0.16f;
// When a widget was shown: never, while hidden; long ago, for what the
// first picture holds.
constexpr double kHidden = -1.0;
constexpr double kLongAgo = -1e9;
// A screen eases in over this many seconds, rising from a little below, and
// fades out sinking back over the next; so does a box asking a question.
constexpr float kEaseIn = 0.2f;
constexpr float kFadeOut = 0.2f;
constexpr float kEaseRise = 60.0f;
// A counting number reaches its value in this many seconds.
constexpr float kCountUp = 0.9f;
// A celebration: a pop and a burst of sparks over this many seconds, then a
// gentle beat while it stays.
constexpr float kBurst = 0.9f;
constexpr int kSparks = 14;
// A counter's zero fill keeps this share of its words' opacity.
constexpr float kZeroFill = 0.35f;
// A shown widget's glow and a counter's floating rise last this long.
constexpr float kGlow = 0.6f;
constexpr float kFloat = 0.7f;
// A warning flashes this many times a second.
constexpr float kFlashes = 3.0f;

// A whole number shown as a text's only words, if it is one.
bool numberIn(const std::string& text, long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

float easeOut(float t) {
  const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - u * u * u;
}

// A celebrated widget's size: popping in from small, past its size and back,
// then beating gently.
float pulse(float age) {
  const float beat = age > kBurst ? 0.04f * std::sin((age - kBurst) * 5.0f) : 0.0f;
  return 1.0f - 0.4f * std::exp(-7.0f * age) * std::cos(11.0f * age) + beat;
}

// A box asking a question (leave the road? continue?): a panel with a title.
bool asksAQuestion(const Widget& w) {
  return typeid(w) == typeid(Widget) && w.style.shape == Shape::Panel && !w.style.caption.empty();
}

int depthOf(const Scene& scene, ObjectId id) {
  int depth = 0;
  for (GameObject o = const_cast<Scene&>(scene).object(id).parent(); o; o = o.parent()) ++depth;
  return depth;
}

ui::Box shifted(ui::Box b, glm::vec2 by) { return {b.min + by, b.max + by}; }

// Once uploaded.
GlyphAtlas metricsOf(UiAtlasParts& parts) {
  parts.glyphs.dropPixels();
  return std::move(parts.glyphs);
}

}  // namespace

OverlayPass::OverlayPass() : OverlayPass(bakeUiAtlas(), {}) {}

OverlayPass::OverlayPass(UiAtlasParts parts, const std::filesystem::path& cacheDir, bool keepStill)
    : texture_(parts),
      atlas_(metricsOf(parts)),
      boxes_("ui-boxes", shaders::kUiVertex, std::string("#define BOX\n") + shaders::kUiFragment, cacheDir),
      fromAtlas_("ui", shaders::kUiVertex, shaders::kUiFragment, cacheDir),
      array_(VertexArray::make()),
      vertices_(Buffer::make()),
      indices_(Buffer::make()),
      still_(cacheDir, keepStill) {
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, params)));
  glBindVertexArray(0);
}

void OverlayPass::order(const Scene& scene) {
  const auto& widgets = scene.widgets();
  if (orderedCount_ == widgets.size()) return;
  orderedCount_ = widgets.size();
  order_.clear();
  animators_.clear();
  std::vector<const Canvas*> canvases;
  for (const auto& w : widgets)
    if (auto* c = dynamic_cast<const Canvas*>(w.get())) canvases.push_back(c);
  struct Key {
    std::size_t canvas;
    int depth;
    const Widget* widget;
  };
  std::vector<Key> keys;
  for (const auto& w : widgets) {
    if (auto* a = dynamic_cast<const Animator*>(w.get())) {
      // The controller sits on the image's object or on a child of it.
      const ObjectId parent = scene.parentOf(a->object());
      for (const auto& other : widgets)
        if ((other->object() == a->object() || other->object() == parent) && dynamic_cast<const Image*>(other.get()))
          animators_[other.get()] = a;
      continue;
    }
    // Widgets on no canvas (the banner) lie over all the screens.
    const auto at = std::find(canvases.begin(), canvases.end(), w->canvas());
    const std::size_t canvas = w->canvas() ? static_cast<std::size_t>(at - canvases.begin()) : canvases.size();
    keys.push_back({canvas, dynamic_cast<const Canvas*>(w.get()) ? -1 : depthOf(scene, w->object()), w.get()});
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.canvas != b.canvas ? a.canvas < b.canvas : a.depth < b.depth; });
  for (const Key& k : keys) order_.push_back(k.widget);
  const auto at = [&](const Widget* w) {
    const auto found = std::find(order_.begin(), order_.end(), w);
    return found == order_.end() ? kNone : static_cast<std::size_t>(found - order_.begin());
  };
  // What fades with what: a screen with all it holds, and a box asking a
  // question with its own widgets, on its screen.
  fades_.assign(order_.size(), Fade{});
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const Widget& w = *order_[i];
    Fade& f = fades_[i];
    f.screen = at(w.canvas());
    f.group = f.screen;
    if (!w.canvas() || &w == w.canvas()) continue;
    for (ObjectId o = w.object(); o.isSet() && o != w.canvas()->object(); o = scene.parentOf(o))
      if (const auto box = std::find_if(order_.begin(), order_.end(),
                                        [&](const Widget* b) { return b->object() == o && asksAQuestion(*b); });
          box != order_.end()) {
        f.group = static_cast<std::size_t>(box - order_.begin());
        break;
      }
  }
  shownAt_.assign(order_.size(), kHidden);
  counted_.assign(order_.size(), std::string());
  kept_.assign(order_.size(), std::string());
  gains_.assign(order_.size(), Gain{});
}

const OverlayPass::Run& OverlayPass::run(const std::string& source, bool rich, Font font, bool capitals) {
  Run& r = runs_[&source];
  if (r.built && r.source == source && r.font == font && r.capitals == capitals) return r;
  r.built = true;
  r.source = source;
  r.font = font;
  r.capitals = capitals;
  r.glyphs.clear();
  std::string shown = rich ? ui::withoutMarkup(source) : source;
  if (capitals)
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Every digit takes the widest digit's room, centred in it, so that a
  // counter never shifts sideways as its digits change.
  float digit = 0.0f;
  for (unsigned char c = '0'; c <= '9'; ++c) digit = std::max(digit, atlas_.glyph(font, c).advance);
  float pen = 0.0f;
  // A character at a time, however many bytes it takes; one the atlas lacks
  // is its replacement glyph, once. Leading zeros of a number fill in dimmer.
  bool zeroFill = true;
  const auto isDigit = [](char32_t c) { return c >= '0' && c <= '9'; };
  std::string_view rest = shown;
  while (!rest.empty()) {
    char32_t c = 0;
    const std::size_t length = utf8Sequence(rest, c);
    if (length == 0) c = U'\ufffd';
    rest.remove_prefix(length == 0 ? 1 : length);
    // An ASCII digit is one byte of its own, never part of a longer sequence.
    zeroFill = zeroFill && c == '0' && !rest.empty() && isDigit(static_cast<unsigned char>(rest.front()));
    if (!GlyphAtlas::drawn(c)) continue;
    const Glyph& g = atlas_.glyph(font, c);
    const float room = isDigit(c) ? digit : g.advance;
    const float x = pen + (room - g.advance) * 0.5f + g.offset.x;
    if (g.size.x > 0.0f)
      r.glyphs.push_back({{{x, g.offset.y}, {x + g.size.x, g.offset.y + g.size.y}}, g.uvMin, g.uvMax, zeroFill});
    pen += room;
  }
  r.width = pen;
  return r;
}

float OverlayPass::fitScale(const Run& r, ui::Box area, const TextLook& look) const {
  // Shrunk to fit its box, a text is never cut off nor spills over.
  const float cap = atlas_.capHeight(look.font);
  float k = look.em / static_cast<float>(GlyphAtlas::kEm);
  if (r.width * k > area.size().x) k = area.size().x / std::max(r.width, 1.0f);
  if (cap * k > area.size().y * 0.78f) k = area.size().y * 0.78f / std::max(cap, 1.0f);
  return k;
}

void OverlayPass::text(const std::string& source, bool rich, ui::Box area, const TextLook& look) {
  if (source.empty()) return;
  const Run& r = run(source, rich, look.font, look.capitals);
  const float cap = atlas_.capHeight(look.font);
  const float k = fitScale(r, area, look);
  const float width = r.width * k;
  float x = area.centre().x - width * 0.5f;
  if (look.align == Align::Left) x = area.min.x;
  if (look.align == Align::Right) x = area.max.x - width;
  const glm::vec2 pen{x, area.centre().y - cap * k * 0.5f};
  const float steps = 255.0f / 128.0f * static_cast<float>(GlyphAtlas::kSpread) * k;
  const float outline = std::min(look.outlineWidth, 0.85f * static_cast<float>(GlyphAtlas::kSpread) * k);
  const glm::vec4 faint{1.0f, 1.0f, 1.0f, kZeroFill};
  for (const Run::Place& g : r.glyphs) {
    const bool dim = look.dimLeadingZeros && g.leadingZero;
    batch_.glyph({pen + g.box.min * k, pen + g.box.max * k}, texture_.glyphUv(g.uvMin), texture_.glyphUv(g.uvMax),
                 dim ? look.color * faint : look.color, dim ? look.outline * faint : look.outline, steps, outline);
  }
}

void OverlayPass::backing(const Style& style, ui::Box box, float scale, bool pressed) {
  if (style.shape == Shape::None) return;
  const glm::vec2 size = box.size();
  float radius = style.cornerRadius * scale;
  if (style.shape != Shape::Panel) radius = std::min(size.x, size.y) * 0.5f;
  if (style.shadow && !pressed)
    batch_.box(shifted(box, {0.0f, -kShadowDrop * scale}), {0.0f, 0.0f, 0.0f, 0.3f * style.fill.a}, radius, {}, 0.0f,
               kShadowBlur * scale);
  batch_.box(box, style.fill, radius, style.edge, style.edgeWidth * scale);
}

void OverlayPass::burst(ui::Box box, float scale, float age) {
  const float t = age / kBurst;
  const glm::vec2 centre = box.centre();
  const float reach = box.size().x * 0.5f + 120.0f * scale * easeOut(t);
  const float fade = 1.0f - t;
  const glm::vec2 glow = box.size() * (0.5f + 0.3f * t);
  batch_.box({centre - glow, centre + glow}, glm::vec4{1.0f, 0.85f, 0.3f, 0.55f * fade}, box.size().y, {}, 0.0f,
             40.0f * scale);
  for (int i = 0; i < kSparks; ++i) {
    const bool small = i % 2 == 1;
    const float angle = 6.2831853f * static_cast<float>(i) / kSparks;
    const float along = reach * (small ? 0.8f : 1.0f);
    const glm::vec2 at = centre + glm::vec2{std::cos(angle) * along, std::sin(angle) * along * 0.6f};
    const float r = (small ? 9.0f : 14.0f) * scale * (1.0f - 0.5f * t);
    batch_.box({at - r, at + r}, glm::vec4{1.0f, i % 3 ? 0.8f : 1.0f, i % 3 ? 0.25f : 0.9f, fade}, r);
  }
}

void OverlayPass::floatGain(const Scene& scene, const std::string& words, ui::Box box, const TextLook& look,
                            std::size_t index, float scale) {
  Gain& g = gains_[index];
  long value = 0;
  if (!numberIn(words, value)) return;
  if (g.shown >= 0 && value > g.shown) {
    g.by = value - g.shown;
    g.at = scene.time();
    std::array<char, 24> digits{'+'};
    counted_[index].assign(digits.data(), std::to_chars(digits.data() + 1, digits.data() + digits.size(), g.by).ptr);
  }
  g.shown = value;
  const float t = static_cast<float>(scene.time() - g.at) / kFloat;
  if (t >= 1.0f) return;
  TextLook rise = look;
  rise.color = glm::vec4{1.0f, 0.85f, 0.2f, 1.0f - t * t};
  rise.outline.a *= 1.0f - t * t;
  const float up = easeOut(t) * 90.0f * scale;
  const glm::vec2 half{box.size().y, box.size().y * 0.4f};
  const glm::vec2 at{box.centre().x, box.min.y - half.y + up};
  text(counted_[index], false, {at - half, at + half}, rise);
}

void OverlayPass::widget(const Scene& scene, const Widget& w, std::size_t index, float age) {
  const ui::Frame frame = ui::frameOf(scene.screen, w.canvas());
  const float s = frame.scale;
  const Style& st = w.style;
  TextLook look{st.font,     st.textSize * s,   st.align, st.textColor, st.textOutline, st.textOutlineWidth * s,
                st.capitals, st.dimLeadingZeros};

  if (auto* c = dynamic_cast<const Canvas*>(&w)) {
    if (st.fill.a > 0.0f) batch_.box({{0.0f, 0.0f}, scene.screen.size}, st.fill, 0.0f);
    if (!c->title.empty() && w.layout.size.x > 0.0f) text(c->title, false, ui::boxOf(w, scene.screen), look);
    return;
  }
  if (auto* b = dynamic_cast<const Banner*>(&w)) {
    if (!b->view || !b->view->loaded) return;
    const ui::Box box = ui::boxOf(w, scene.screen);
    batch_.box(box, b->view->backgroundColor, 12.0f * s);
    text(b->view->text, false, {box.min + box.size().y * kPadding, box.max - box.size().y * kPadding},
         {Font::Body, st.textSize * s, Align::Centre, b->view->textColor, {}, 0.0f});
    return;
  }

  const auto* button = dynamic_cast<const Button*>(&w);
  const bool pressed = button && button->pressed;
  ui::Box box = ui::boxOf(w, scene.screen);
  if (pressed) box = shifted(box, {0.0f, -kPressDepth * s});
  if (st.dimsBehind.a > 0.0f) batch_.box({{0.0f, 0.0f}, scene.screen.size}, st.dimsBehind, 0.0f);
  // Held down, all a button shows darkens, its picture and words too.
  const std::size_t first = batch_.quads();
  if (st.glowsWhenShown && age < kGlow) {
    const glm::vec2 grow = box.size() * 0.12f;
    batch_.box({box.min - grow, box.max + grow}, glm::vec4{1.0f, 0.85f, 0.3f, 0.8f * (1.0f - age / kGlow)},
               st.cornerRadius * s * 1.5f, {}, 0.0f, 30.0f * s);
  }
  if (st.celebrates) {
    if (age < kBurst) burst(box, s, age);
    const float k = pulse(age);
    const glm::vec2 half = box.size() * 0.5f * k;
    box = {box.centre() - half, box.centre() + half};
    look.em *= k;
    look.outlineWidth *= k;
  }
  backing(st, box, s, pressed);

  if (!st.caption.empty()) {
    const float em = st.captionSize * s;
    const bool panel = typeid(w) == typeid(Widget);
    // A panel's caption is its title, inside at the top; anything else's is
    // a heading just above it.
    const ui::Box area = panel ? ui::Box{{box.min.x + em, box.max.y - st.textSize * s * 1.8f}, {box.max.x - em, box.max.y - st.textSize * s * 0.4f}}
                               : ui::Box{{box.min.x, box.max.y + em * 0.15f}, {box.max.x, box.max.y + em * 1.15f}};
    TextLook heading = look;
    heading.font = Font::Display;
    if (!panel) heading.em = em, heading.color = glm::vec4{glm::vec3{st.textColor}, 0.9f};
    text(st.caption, false, area, heading);
  }

  const float pad = box.size().y * kPadding;
  ui::Box content{box.min + pad, box.max - pad};
  std::string_view icon = st.icon;
  if (button && !button->picture.name.empty()) icon = button->picture.name;
  if (auto* image = dynamic_cast<const Image*>(&w); image && !image->sprite.name.empty()) icon = image->sprite.name;

  const std::string* words = nullptr;
  bool rich = false;
  if (button) words = &button->caption;
  if (auto* label = dynamic_cast<const Label*>(&w)) words = &label->text, rich = label->rich;
  // A screen fading out shows the words it went with, whatever its game
  // writes on it since (a price raised by the very tap that closed it).
  if (words && fades_[index].group != kNone) {
    if (!w.shown()) words = &kept_[index];
    else if (kept_[index] != *words) kept_[index] = *words;
  }
  if (st.floatsGains && words) floatGain(scene, *words, box, look, index, s);
  if (st.countsUp && words && age < kCountUp) {
    long value = 0;
    if (numberIn(*words, value)) {
      std::array<char, 24> digits;
      const long now = std::lround(static_cast<double>(value) * easeOut(age / kCountUp));
      counted_[index].assign(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), now).ptr);
      words = &counted_[index];
    }
  }
  const bool hasWords = words && !words->empty();

  if (auto* slider = dynamic_cast<const Slider*>(&w)) {
    if (!icon.empty()) {
      const float side = box.size().y;
      drawPicture(batch_, icon, {box.min.x + side * 0.5f, box.centre().y}, side * 0.5f);
      content = {{box.min.x + side * 1.15f, box.min.y + side * 0.22f}, {box.max.x, box.max.y - side * 0.22f}};
    } else {
      content = box;
    }
    const float range = slider->maxValue - slider->minValue;
    const float share = range > 0.0f ? std::clamp((slider->value - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
    glm::vec4 accent = st.accent;
    if (share < st.warnsBelow) {
      const float flash = 0.5f + 0.5f * std::cos(static_cast<float>(scene.time()) * kFlashes * 6.2831853f);
      accent = glm::mix(glm::vec4{0.91f, 0.26f, 0.29f, 1.0f}, glm::vec4{1.0f, 0.75f, 0.75f, 1.0f}, flash * 0.7f);
    }
    const float r = content.size().y * 0.5f;
    batch_.box(content, st.fill.a > 0.0f && !icon.empty() ? st.fill : glm::vec4{0.05f, 0.07f, 0.14f, 0.6f}, r,
               {1.0f, 1.0f, 1.0f, 0.85f}, std::max(1.0f, 3.0f * s));
    if (share > 0.0f) {
      const float inset = std::max(1.0f, 5.0f * s);
      ui::Box filled{content.min + inset, content.max - inset};
      filled.max.x = filled.min.x + std::max(filled.size().y, filled.size().x * share);
      batch_.box(filled, accent, filled.size().y * 0.5f);
    }
    return;
  }

  if (!icon.empty()) {
    const Animator* anim = nullptr;
    if (auto it = animators_.find(&w); it != animators_.end()) anim = it->second;
    int clip = 0;
    float time = 0.0f;
    if (anim) {
      auto p = anim->parameters.find("clipno");
      clip = p == anim->parameters.end() ? 0 : p->second;
      // The game restarts an arrow's clip in every frame it asks for the
      // arrow, so the clip's motion runs on the scene's clock: the arrow
      // keeps moving while the world waits.
      time = static_cast<float>(scene.time());
    }
    if (hasWords) {
      const float side = content.size().y;
      float left = content.min.x;
      // With no backing whose edge it could sit at, the picture keeps beside
      // its words, the two centred as one.
      if (st.shape == Shape::None && look.align == Align::Centre) {
        const ui::Box room{{left + side * 1.2f, content.min.y}, content.max};
        const Run& r = run(*words, rich, look.font, look.capitals);
        const float width = r.width * fitScale(r, room, look);
        left = std::max(left, content.centre().x - (side * 1.2f + width) * 0.5f);
        look.align = Align::Left;
      }
      drawPicture(batch_, icon, {left + side * 0.5f, content.centre().y}, side * 0.5f);
      content.min.x = left + side * 1.2f;
    } else {
      const float half = std::min(content.size().x, content.size().y) * 0.5f;
      drawPicture(batch_, icon, content.centre(), half, 1.0f, clip, time);
    }
  }
  if (hasWords) text(*words, rich, content, look);
  if (pressed) batch_.darken(first, kPressDarken);
}

void OverlayPass::layOut(const Scene& scene, glm::ivec2 size) {
  order(scene);
  batch_.clear();
  const double now = scene.time();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const Widget& w = *order_[i];
    Fade& f = fades_[i];
    const bool shown = w.shown();
    if (shown && shownAt_[i] == kHidden) shownAt_[i] = laidOut_ ? now : kLongAgo;
    if (f.group == i) ease(i, shown, now);
    // What a screen showed when it went is drawn as long as it fades out.
    f.drawn = shown || (f.drawn && f.group != kNone && fades_[f.group].hiddenAt != kHidden);
    if (!f.drawn) {
      shownAt_[i] = kHidden;
      continue;
    }
    const float age = static_cast<float>(std::min(now - shownAt_[i], 1e6));
    const std::size_t first = batch_.quads();
    widget(scene, w, i, age);
    const float shows = f.group == kNone ? 1.0f : fades_[f.group].shows;
    if (shows >= 1.0f) continue;
    // A screen's backdrop and a box's dimming fade where they are; what
    // they hold rises into place as it fades in, and sinks as it fades out.
    std::size_t still = first;
    if (f.screen == i) still = batch_.quads();
    else if (f.group == i && w.style.dimsBehind.a > 0.0f) still = first + 1;
    batch_.ease(still, 1.0f, {0.0f, -(1.0f - shows) * kEaseRise * ui::frameOf(scene.screen, w.canvas()).scale});
    batch_.ease(first, shows, {0.0f, 0.0f});
  }
  laidOut_ = true;
  findVeil(size);
}

void OverlayPass::ease(std::size_t head, bool shown, double now) {
  Fade& f = fades_[head];
  const auto easedIn = [&] { return easeOut(static_cast<float>(now - shownAt_[head]) / kEaseIn); };
  const auto fadedOut = [&] {
    const float t = std::clamp(static_cast<float>(now - f.hiddenAt) / kFadeOut, 0.0f, 1.0f);
    return f.from * (1.0f - t * t * (3.0f - 2.0f * t));
  };
  if (shown && f.hiddenAt != kHidden) {
    // Shown again before it faded out: it eases in from as much as shows.
    shownAt_[head] = now - kEaseIn * (1.0f - std::cbrt(1.0f - fadedOut()));
    f.hiddenAt = kHidden;
  } else if (!shown && f.drawn && f.hiddenAt == kHidden) {
    f.hiddenAt = now;
    f.from = easedIn();
  }
  if (!shown && now - f.hiddenAt >= kFadeOut) f.hiddenAt = kHidden;
  f.shows = shown ? easedIn() : f.hiddenAt != kHidden ? fadedOut() : 0.0f;
  // A box asking a question shows no more than its screen does.
  if (f.screen != head && f.screen != kNone) f.shows *= fades_[f.screen].shows;
}

void OverlayPass::findVeil(glm::ivec2 size) {
  veilQuads_ = 0;
  veil_ = glm::vec4{0.0f};
  const std::vector<UiVertex>& v = batch_.vertices();
  for (std::size_t q = 0; q < batch_.quads(); ++q) {
    const UiVertex& c = v[q * 4];
    // A box's corner knows its centre (from its local place) and half size.
    const glm::vec2 centre = c.position - c.local;
    const bool flat = c.params.x == static_cast<float>(shaders::kBoxQuad) && c.params.y == 0.0f &&
                      c.params.z == 0.0f && c.params.w == 0.0f;
    const bool screenWide = glm::all(glm::lessThanEqual(centre - c.uv, glm::vec2{0.0f})) &&
                            glm::all(glm::greaterThanEqual(centre + c.uv, glm::vec2{size}));
    if (!flat || !screenWide) break;
    // Laid over what the veil holds so far, as blending would.
    const float a = static_cast<float>(c.color[3]) / 255.0f;
    const glm::vec3 rgb = glm::vec3{static_cast<float>(c.color[0]), static_cast<float>(c.color[1]),
                                    static_cast<float>(c.color[2])} / 255.0f;
    veil_ = glm::vec4{rgb * a, a} + (1.0f - a) * veil_;
    ++veilQuads_;
  }
}

void OverlayPass::draw(glm::ivec2 size, bool veilLaid) {
  const std::size_t first = veilLaid ? veilQuads_ : 0;
  if (batch_.quads() == first) return;
  // Widgets lie over everything, blended, in the order the scene keeps them.
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (const Program* p : {&boxes_, &fromAtlas_}) {
    p->use();
    glUniform2f(p->uniform("uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(p->uniform("uAtlas"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.texture());
  // What stayed the same comes from the kept picture, drawn again only when
  // that changes; the rest is drawn over it.
  still_.sort(batch_.vertices(), first, size);
  if (still_.stale()) {
    still_.beginRedraw();
    drawQuads(still_.still(), size);
    still_.endRedraw();
  }
  still_.lay();
  // The picture stays opaque: blending leaves its alpha alone.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  drawQuads(still_.live(), size);
  glDisable(GL_BLEND);
}

void OverlayPass::drawQuads(const std::vector<UiVertex>& v, glm::ivec2 size) {
  const std::size_t quads = v.size() / 4;
  if (quads == 0) return;
  glViewport(0, 0, size.x, size.y);
  glBindVertexArray(array_.get());
  if (quads > indexedQuads_) {
    indexedQuads_ = std::max<std::size_t>(quads, 256) * 2;
    std::vector<GLuint> index;
    index.reserve(indexedQuads_ * 6);
    for (GLuint q = 0; q < indexedQuads_; ++q)
      for (GLuint i : {0u, 1u, 2u, 0u, 2u, 3u}) index.push_back(q * 4 + i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(GLuint)), index.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
  // A draw for each run of quads of one kind, in the batch's order.
  const auto isBox = [&](std::size_t q) { return v[q * 4].params.x == static_cast<float>(shaders::kBoxQuad); };
  for (std::size_t q = 0, end = 0; q < quads; q = end) {
    const bool box = isBox(q);
    while (end < quads && isBox(end) == box) ++end;
    (box ? boxes_ : fromAtlas_).use();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - q) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(q * 6 * sizeof(GLuint)));
  }
  glBindVertexArray(0);
}

}  // namespace hh::gl
