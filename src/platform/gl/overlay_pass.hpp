#pragma once
#include "platform/gl/linked.hpp"

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_object.hpp"
#include "platform/gl/glyph_atlas.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/ui_atlas.hpp"
#include "platform/gl/ui_batch.hpp"
#include "platform/scene.hpp"

namespace hh::gl {

// The flat pass drawn over the world: every shown widget of the scene (the
// menus, the HUD, the banner), laid out on the scene's screen, in one draw
// of the UI shader. Canvases come in the order they were made, a parent's
// widgets before its children's, so panels lie under what they hold.
class OverlayPass {
 public:
  // Needs a current GL context. Parts newly made whole are kept in their
  // file; then only the glyphs' metrics stay on our side, the GL holding
  // the pixels. Compiled programs are kept in cacheDir (none if empty).
  OverlayPass(UiAtlasParts parts, const std::filesystem::path& cacheDir);
  // The glyphs rendered afresh, nothing kept.
  OverlayPass();
  void draw(const Scene& scene, glm::ivec2 size);
  // The quads of the last drawing.
  std::size_t quads() const { return batch_.quads(); }

 private:
  // A text laid out once in atlas pixels, from the pen on the baseline;
  // laid out again only when its text changes.
  struct Run {
    bool built = false;
    std::string source;
    Font font = Font::Body;
    float width = 0.0f;
    struct Place {
      ui::Box box;
      glm::vec2 uvMin, uvMax;
    };
    std::vector<Place> glyphs;
  };
  struct TextLook {
    Font font;
    float em;  // pixels
    Align align;
    glm::vec4 color, outline;
    float outlineWidth;  // pixels
  };

  void order(const Scene& scene);
  void widget(const Scene& scene, const Widget& w);
  void backing(const Style& style, ui::Box box, float scale, bool pressed);
  void text(const std::string& source, bool rich, ui::Box area, const TextLook& look);
  const Run& run(const std::string& source, bool rich, Font font);

  UiAtlas texture_;
  GlyphAtlas atlas_;
  Program program_;
  VertexArray array_;
  Buffer vertices_;
  Buffer indices_;
  std::size_t indexedQuads_ = 0;
  UiBatch batch_;
  std::vector<const Widget*> order_;
  std::size_t orderedCount_ = 0;
  std::unordered_map<const Widget*, const Animator*> animators_;
  std::unordered_map<const std::string*, Run> runs_;
};

}  // namespace hh::gl
