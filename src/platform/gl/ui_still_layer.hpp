#pragma once
#include "platform/gl/linked.hpp"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/gl/gl_object.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/ui_batch.hpp"
#include "platform/ui/screen.hpp"

namespace hh::gl {

// The UI's quads that stay the same from frame to frame, drawn once into a
// picture of the screen's size and laid from there over every frame, so that
// a GPU that shades in software shades a panel, its shadow and its words
// once, not in every frame. Which quads stay the same is seen from the quads
// alone: one whose corners have not changed for kSettle frames is still, and
// the picture is drawn again whenever the still quads differ from what it
// holds, or the screen's size does. The rest are live, drawn over the
// picture every frame. A still quad that lies over a live one drawn before it
// is live too, so that laying the picture first and the live quads after it
// keeps every overlap in the order drawn.
class UiStillLayer {
 public:
  // Frames a quad stays the same before it is kept in the picture: about half
  // a second, so that a counter's fast digits stay live while its slow ones
  // are kept.
  static constexpr std::uint32_t kSettle = 30;

  // Needs a current GL context. Off, every quad is live and the picture is
  // never drawn.
  UiStillLayer(const std::filesystem::path& cacheDir, bool on);

  // Sorts this frame's quads from `first` on into still and live ones.
  void sort(const std::vector<UiVertex>& vertices, std::size_t first, glm::ivec2 size);
  // Whether the picture no longer holds this frame's still quads.
  bool stale() const { return stale_; }
  const std::vector<UiVertex>& still() const { return still_; }
  const std::vector<UiVertex>& live() const { return live_; }

  // Makes the picture the one drawn into, cleared, with the blending that
  // keeps its colours premultiplied by their opacity; the still quads are
  // drawn between this and endRedraw, which binds again the framebuffers
  // bound before.
  void beginRedraw();
  void endRedraw();
  // Lays the picture over the bound framebuffer where it holds anything,
  // leaving the blending set for that.
  void lay() const;

  // How many times the picture was drawn.
  std::size_t redraws() const { return redraws_; }

 private:
  // A quad's corners, as a number, and the frames they have stayed so.
  struct Seen {
    std::uint64_t hash;
    std::uint32_t frames;
  };
  std::uint32_t framesSeen(std::uint64_t hash) const;
  void cover();

  bool on_;
  Program program_;
  GLint screenAt_;
  GLint layerAt_;
  Framebuffer framebuffer_;
  Texture picture_;
  VertexArray array_;
  Buffer tiles_;
  GLuint drawnInto_ = 0, readFrom_ = 0;  // while the picture is drawn
  glm::ivec2 size_{0};                    // of the screen this frame
  glm::ivec2 heldSize_{0};                // of the picture
  std::vector<Seen> seen_;   // last frame's quads, by hash
  std::vector<Seen> next_;
  std::vector<ui::Box> liveBounds_;
  std::vector<UiVertex> still_;
  std::vector<UiVertex> live_;
  std::vector<UiVertex> held_;  // what the picture holds
  bool stale_ = false;
  // The screen in tiles, marked where the picture holds something, and the
  // rectangles of marked tiles that the picture is laid over, as triangles.
  std::vector<std::uint8_t> marked_;
  std::vector<glm::vec2> cover_;
  std::size_t redraws_ = 0;
};

}  // namespace hh::gl
