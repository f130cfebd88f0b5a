#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gl/gl_object.hpp"
#include "platform/gl/program.hpp"

namespace hh::gl {

// How edges are smoothed. Several samples a pixel cost little on a GPU
// built for them and a lot on one that shades in software, where one
// smoothing pass over the finished picture does nearly as well for far less.
enum class AntiAliasing {
  Auto,   // the best choice for the driver (see chosenFor)
  Off,    // one sample a pixel, as drawn
  Fxaa,   // one sample a pixel, then a pass along the edges
  Msaa2,  // two samples a pixel (or the least the driver has above one)
  Msaa4,  // four samples a pixel
};

// "auto", "off", "fxaa", "msaa2", "msaa4"; nothing for any other text.
std::optional<AntiAliasing> antiAliasingNamed(std::string_view name);
std::string nameOf(AntiAliasing aa);
// Whether a driver (by its GL_RENDERER) shades in software: llvmpipe,
// softpipe, swrast, SwiftShader.
bool shadesInSoftware(std::string_view glRenderer);
// What Auto means on the driver of the current context (GL_RENDERER):
// the pass on software drivers, four samples elsewhere.
AntiAliasing chosenFor(std::string_view glRenderer);

// Where the world is drawn before it reaches the framebuffer it is for:
// nothing of its own with Off, a multisampled picture resolved into the
// target, or a picture the smoothing pass reads.
class FrameTarget {
 public:
  FrameTarget(AntiAliasing aa, const std::filesystem::path& cacheDir);

  AntiAliasing antiAliasing() const { return aa_; }
  // What the shaders of a world drawn into this target put before their
  // source. For the smoothing pass it defines luma() and LUMA_IN_ALPHA: each
  // pixel's brightness goes into the picture's alpha, where the smoothing
  // reads a neighbour's in the one fetch.
  std::string worldPrelude() const;
  // The alpha of a picture cleared to colour c.
  float clearAlpha(glm::vec3 c) const;
  // Samples a pixel of what is drawn between begin and finish.
  int samples() const { return samples_; }
  // Binds where the world of a picture of `size` is to be drawn. With the
  // smoothing pass the world may be drawn smaller, `scale` of the size's
  // width and height, smoothed at that size and then stretched to the size; the
  // other ways draw it at the size.
  void begin(glm::ivec2 size, float scale = 1.0f);
  // Where the world is drawn, in pixels.
  glm::ivec2 worldSize() const { return size_; }
  // Puts what was drawn into framebuffer `target` (bound when begin was
  // called, of begin's size), and binds it. The smoothing, which touches
  // every pixel anyway, also lays a veil over it (a premultiplied colour,
  // see OverlayPass::veil) and says so; the other ways leave it to be drawn.
  // The smoothing marks the edges in a depth buffer whose depths are of no
  // use once the world is drawn: the target's, or the world's own when the
  // world is smoothed at its smaller size and then stretched over the target.
  bool finish(GLuint target, glm::vec4 veil = glm::vec4{0.0f});

 private:
  void resize(glm::ivec2 size);
  void keepSmoothed();

  AntiAliasing aa_;
  int samples_ = 1;
  glm::ivec2 size_{0};        // of the world's picture
  glm::ivec2 targetSize_{0};  // of the framebuffer it goes to
  Framebuffer framebuffer_;
  Renderbuffer color_;  // with samples
  GLenum colorFormat_ = GL_RGBA8;
  Texture picture_;     // for the pass
  Renderbuffer depth_;
  // A pass over the whole of its target, reading one picture.
  struct EdgePass {
    EdgePass(const char* name, const std::string& fragment, const std::filesystem::path& cacheDir);
    void draw(glm::ivec2 picture, glm::vec4 veil) const;
    Program program;
    GLint pictureAt, texelAt, veilAt;
  };
  std::optional<EdgePass> mark_, smooth_;
  // For a world drawn smaller than its target: smoothed into a picture of
  // its own size, which one bilinear pass stretches over the target: a
  // plain one, or one that veils on the way.
  Framebuffer smoothedFramebuffer_;
  Texture smoothed_;
  glm::ivec2 smoothedSize_{0};
  std::optional<EdgePass> stretch_, veiledStretch_;
  std::filesystem::path cacheDir_;
  VertexArray empty_;
};

}  // namespace hh::gl
