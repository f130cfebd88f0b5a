#include "platform/gl/anti_aliasing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/gl/offscreen.hpp"
#include "platform/gl/shaders.hpp"

namespace hh::gl {

namespace {

// A colour's brightness as the smoothing measures it, in the shaders and here.
constexpr glm::vec3 kLumaWeights{0.299f, 0.587f, 0.114f};

std::string lumaFunction() {
  return fmt::format("float luma(vec3 c) {{ return dot(c, vec3({}, {}, {})); }}\n", kLumaWeights.r, kLumaWeights.g,
                     kLumaWeights.b);
}

constexpr std::array<std::pair<std::string_view, AntiAliasing>, 5> kNames{{
    {"auto", AntiAliasing::Auto},
    {"off", AntiAliasing::Off},
    {"fxaa", AntiAliasing::Fxaa},
    {"msaa2", AntiAliasing::Msaa2},
    {"msaa4", AntiAliasing::Msaa4},
}};

}  // namespace

std::optional<AntiAliasing> antiAliasingNamed(std::string_view name) {
  for (const auto& [text, aa] : kNames)
    if (text == name) return aa;
  return std::nullopt;
}

std::string nameOf(AntiAliasing aa) {
  for (const auto& [text, value] : kNames)
    if (value == aa) return std::string(text);
  return "?";
}

bool shadesInSoftware(std::string_view renderer) {
  for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (renderer.find(software) != std::string_view::npos) return true;
  return false;
}

AntiAliasing chosenFor(std::string_view renderer) {
  return shadesInSoftware(renderer) ? AntiAliasing::Fxaa : AntiAliasing::Msaa4;
}

FrameTarget::FrameTarget(AntiAliasing aa, const std::filesystem::path& cacheDir)
    : aa_(aa == AntiAliasing::Auto ? chosenFor(glText(GL_RENDERER)) : aa), cacheDir_(cacheDir) {
  if (aa_ == AntiAliasing::Off) return;
  framebuffer_ = Framebuffer::make();
  depth_ = Renderbuffer::make();
  if (aa_ == AntiAliasing::Fxaa) {
    picture_ = Texture::make();
    mark_.emplace("edge marking", lumaFunction() + shaders::kEdgeCommon + shaders::kEdgeMarkFragment, cacheDir);
    smooth_.emplace("smoothing", lumaFunction() + shaders::kEdgeCommon + shaders::kSmoothFragment, cacheDir);
    empty_ = VertexArray::make();
  } else {
    color_ = Renderbuffer::make();
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(aa_ == AntiAliasing::Msaa2 ? 2 : 4, std::max(most, 1));
    // GL ES resolves samples into the window only between equal formats, and
    // a WebGL page's window has no alpha.
    GLint alpha = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    colorFormat_ = alpha > 0 ? GL_RGBA8 : GL_RGB8;
  }
}

std::string FrameTarget::worldPrelude() const {
  return smooth_ ? "#define LUMA_IN_ALPHA\n" + lumaFunction() : std::string();
}

float FrameTarget::clearAlpha(glm::vec3 c) const { return smooth_ ? glm::dot(c, kLumaWeights) : 1.0f; }

void FrameTarget::resize(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  if (smooth_) {
    makeSmoothPicture(picture_.get(), size);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.get(), 0);
  } else {
    glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colorFormat_, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
  }
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
  // Under the smoothing, depths kept as floats: a software GL then tests and
  // stores them as they come, with no turning each into a 24-bit number, and
  // the picture is the same.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, smooth_ ? 0 : samples_,
                                   smooth_ ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  checkComplete(size);
  size_ = size;
}

void FrameTarget::begin(glm::ivec2 size, float scale) {
  targetSize_ = size;
  if (aa_ == AntiAliasing::Off) {
    size_ = size;
    return;
  }
  const glm::ivec2 world =
      smooth_ ? glm::max(glm::ivec2(glm::round(glm::vec2(size) * std::clamp(scale, 0.1f, 1.0f))), glm::ivec2{1}) : size;
  if (world != size_) resize(world);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
}

void FrameTarget::keepSmoothed() {
  if (smoothed_.get() == 0) {
    // Made the first time it is needed: a full-size world never pays for it.
    smoothed_ = Texture::make();
    smoothedFramebuffer_ = Framebuffer::make();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, smoothedFramebuffer_.get());
  makeSmoothPicture(smoothed_.get(), size_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothed_.get(), 0);
  // The world's depths are spent once it is drawn: the marks go there.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  checkComplete(size_);
  smoothedSize_ = size_;
}

bool FrameTarget::finish(GLuint target, glm::vec4 veil) {
  if (aa_ == AntiAliasing::Off) return false;
  if (!smooth_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return false;
  }
  // A world drawn smaller is smoothed at its own size, which costs its
  // share of the pixels, and stretched over the target once, veiled then.
  const bool stretched = size_ != targetSize_;
  if (stretched && smoothedSize_ != size_) keepSmoothed();
  glBindFramebuffer(GL_FRAMEBUFFER, stretched ? smoothedFramebuffer_.get() : target);
  glViewport(0, 0, size_.x, size_.y);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_.get());
  glBindVertexArray(empty_.get());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_ALWAYS);
  const glm::vec4 smoothVeil = stretched ? glm::vec4{0.0f} : veil;
  const bool veiled = veil != glm::vec4{0.0f};
  if (stretched) {
    // Between two pictures of one size and format the copy is a plain copy
    // of memory, far cheaper than the marking pass storing every pixel.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  }
  mark_->draw(size_, smoothVeil);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_GREATER);
  smooth_->draw(size_, smoothVeil);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  if (stretched) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, targetSize_.x, targetSize_.y);
    glBindTexture(GL_TEXTURE_2D, smoothed_.get());
    // Each program made the first time it is needed.
    std::optional<EdgePass>& stretch = veiled ? veiledStretch_ : stretch_;
    if (!stretch)
      stretch.emplace(veiled ? "veiled stretching" : "stretching",
                      veiled ? shaders::kVeiledStretchFragment : shaders::kStretchFragment, cacheDir_);
    stretch->draw(size_, veil);
  }
  return true;
}

FrameTarget::EdgePass::EdgePass(const char* name, const std::string& fragment, const std::filesystem::path& cacheDir)
    : program(name, shaders::kSmoothVertex, fragment, cacheDir),
      pictureAt(program.uniform("uPicture")),
      texelAt(program.uniform("uTexel")),
      veilAt(program.uniform("uVeil")) {}

void FrameTarget::EdgePass::draw(glm::ivec2 picture, glm::vec4 veil) const {
  program.use();
  glUniform1i(pictureAt, 0);
  glUniform2f(texelAt, 1.0f / static_cast<float>(picture.x), 1.0f / static_cast<float>(picture.y));
  glUniform4f(veilAt, veil.r, veil.g, veil.b, veil.a);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace hh::gl
