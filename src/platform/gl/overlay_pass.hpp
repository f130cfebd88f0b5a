#pragma once
#include "platform/gl/linked.hpp"

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_object.hpp"
#include "platform/gl/glyph_atlas.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/ui_atlas.hpp"
#include "platform/gl/ui_batch.hpp"
#include "platform/gl/ui_still_layer.hpp"
#include "platform/scene.hpp"

namespace hh::gl {

// The flat pass drawn over the world: every shown widget of the scene (the
// menus, the HUD, the banner), laid out on the scene's screen, drawn by the
// UI shader a run of boxes or of the atlas's quads a draw. Canvases come in the order they were made, a parent's
// widgets before its children's, so panels lie under what they hold.
class OverlayPass {
 public:
  // Needs a current GL context. Once the parts are uploaded only the
  // glyphs' metrics stay on our side, the GL holding the pixels. Compiled
  // programs are kept in cacheDir (none if empty). With keepStill, the quads
  // that stay the same are drawn from a picture kept between frames (see
  // ui_still_layer.hpp); without, every quad is drawn in every frame.
  OverlayPass(UiAtlasParts parts, const std::filesystem::path& cacheDir, bool keepStill = true);
  // The atlas baked afresh, nothing kept.
  OverlayPass();
  // Lays out and draws the scene's widgets over a picture of `size`.
  void draw(const Scene& scene, glm::ivec2 size) {
    layOut(scene, size);
    draw(size, false);
  }
  // Lays out the scene's widgets for a picture of `size`, without drawing.
  void layOut(const Scene& scene, glm::ivec2 size);
  // A flat tint over the whole screen that lies under every other widget
  // (a menu's dimming of the world), premultiplied: the colour times its
  // opacity, and the opacity; nothing if the layout starts otherwise. A pass
  // that touches every pixel anyway lays it on for nothing, where blending
  // it here costs a whole screen's shading more.
  glm::vec4 veil() const { return veil_; }
  // Draws what was laid out last, less the veil if it is laid on already.
  void draw(glm::ivec2 size, bool veilLaid);
  // The quads of the last drawing.
  std::size_t quads() const { return batch_.quads(); }
  // Those of them drawn from the kept picture, and how often it was drawn.
  std::size_t stillQuads() const { return still_.still().size() / 4; }
  std::size_t stillRedraws() const { return still_.redraws(); }

 private:
  // A text laid out once in atlas pixels, from the pen on the baseline;
  // laid out again only when its text changes.
  struct Run {
    bool built = false;
    std::string source;
    Font font = Font::Body;
    bool capitals = false;
    float width = 0.0f;
    struct Place {
      ui::Box box;
      glm::vec2 uvMin, uvMax;
      bool leadingZero;  // of a counter's zero fill
    };
    std::vector<Place> glyphs;
  };
  struct TextLook {
    Font font;
    float em;  // pixels
    Align align;
    glm::vec4 color, outline;
    float outlineWidth;  // pixels
    bool capitals = false;
    bool dimLeadingZeros = false;
  };

  void order(const Scene& scene);
  // How much of a screen, or of a box asking a question, shows now: easing
  // in since it was shown, or fading out since it was hidden.
  void ease(std::size_t head, bool shown, double now);
  void findVeil(glm::ivec2 size);
  // `age`: the seconds since the widget was last shown.
  void widget(const Scene& scene, const Widget& w, std::size_t index, float age);
  void burst(ui::Box box, float scale, float age);
  // A counter's last rise, floating up from under it and fading.
  void floatGain(const Scene& scene, const std::string& words, ui::Box box, const TextLook& look, std::size_t index,
                 float scale);
  void backing(const Style& style, ui::Box box, float scale, bool pressed);
  void text(const std::string& source, bool rich, ui::Box area, const TextLook& look);
  // The scale a text is drawn at in an area, its em shrunk to fit.
  float fitScale(const Run& r, ui::Box area, const TextLook& look) const;
  const Run& run(const std::string& source, bool rich, Font font, bool capitals);
  void drawQuads(const std::vector<UiVertex>& quads, glm::ivec2 size);

  UiAtlas texture_;
  GlyphAtlas atlas_;
  Program boxes_;      // the UI shader built for boxes
  Program fromAtlas_;  // and for the atlas's glyphs and pictures
  VertexArray array_;
  Buffer vertices_;
  Buffer indices_;
  std::size_t indexedQuads_ = 0;
  UiBatch batch_;
  UiStillLayer still_;
  std::size_t veilQuads_ = 0;
  glm::vec4 veil_{0.0f};
  std::vector<const Widget*> order_;
  std::size_t orderedCount_ = 0;
  std::unordered_map<const Widget*, const Animator*> animators_;
  // Beside order_: the scene time each widget was last shown at, and a
  // counting number's or a floating rise's text as now shown.
  std::vector<double> shownAt_;
  // Beside order_ too: what each widget fades with, a screen or a box asking
  // a question (none for kNone), and the screen it lies on; for a screen or
  // box, how much of it shows now and, while it fades out, since when and
  // from how much; and whether the widget was in the last picture.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Fade {
    std::size_t group = kNone, screen = kNone;
    float shows = 1.0f;
    double hiddenAt = -1.0;  // never, unless fading out
    float from = 0.0f;
    bool drawn = false;
  };
  std::vector<Fade> fades_;
  // A widget's words as last shown, for drawing it while its screen fades out.
  std::vector<std::string> kept_;
  std::vector<std::string> counted_;
  // A counter's number as last drawn, and its last rise and when it came.
  struct Gain {
    long shown = -1;
    long by = 0;
    double at = -1e9;
  };
  std::vector<Gain> gains_;
  bool laidOut_ = false;  // what the first picture holds is shown as long shown
  std::unordered_map<const std::string*, Run> runs_;
};

}  // namespace hh::gl
