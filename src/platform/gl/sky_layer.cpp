#include "platform/gl/sky_layer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/gl/offscreen.hpp"
#include "platform/gl/shaders.hpp"

namespace hh::gl {

SkyLayer::SkyLayer(const std::filesystem::path& cacheDir, const std::string& prelude)
    : paint_("sky", shaders::kSkyVertex, shaders::kSkyFragment, cacheDir),
      show_("sky show", shaders::kSkyVertex, prelude + shaders::kSkyShowFragment, cacheDir),
      screenToWorldAt_(paint_.uniform("uScreenToWorld")),
      cameraAt_(paint_.uniform("uCamera")),
      skyTopAt_(paint_.uniform("uSkyTop")),
      hazeAt_(paint_.uniform("uHaze")),
      toSunAt_(paint_.uniform("uToSun")),
      sunColorAt_(paint_.uniform("uSunColor")),
      skyAt_(show_.uniform("uSky")),
      empty_(VertexArray::make()),
      framebuffer_(Framebuffer::make()),
      picture_(Texture::make()) {}

namespace {

// All the sky's picture depends on besides the look: where each pixel looks.
glm::mat4 turnOf(const CameraView& view) { return view.projection * glm::mat4{glm::mat3{view.view}}; }

// The sun's glow is the only thing the sky shows below the horizon, over
// the haze colour the picture is cleared to: does it reach a shade there?
bool glowsBelowHorizon(const WorldLook& look) {
  const float level = glm::length(glm::vec2{look.toSun.x, look.toSun.z});
  const float nearest = look.toSun.y > 0.0f ? level : 1.0f;
  const float glow = std::pow(nearest, 600.0f) * 1.5f + std::pow(nearest, 12.0f) * 0.2f;
  return std::max({look.sunColor.r, look.sunColor.g, look.sunColor.b}) * glow > 0.5f / 255.0f;
}

// The lowest row of the screen (from the bottom) that looks above the
// horizon, less a row of the half-size picture for its filtering.
int lowestSkyRow(const CameraView& view, glm::ivec2 size) {
  const glm::mat4 toWorld = glm::inverse(view.viewProjection);
  // How far up the far plane lies from the camera at a place on the screen:
  // even in the place, for a perspective camera.
  auto up = [&](float x, float y) {
    const glm::vec4 p = toWorld * glm::vec4{x, y, 1.0f, 1.0f};
    return p.y / p.w - view.position.y;
  };
  const float middle = up(0.0f, 0.0f), across = up(1.0f, 0.0f) - middle, upward = up(0.0f, 1.0f) - middle;
  // Rolled over or looking straight down: no row-wise horizon to keep to.
  if (upward <= 0.0f) return 0;
  const float lowest = std::min(-(middle - across), -(middle + across)) / upward;
  const float row = std::floor((std::clamp(lowest, -1.0f, 1.0f) + 1.0f) * 0.5f * static_cast<float>(size.y)) - 2.0f;
  return static_cast<int>(std::max(row, 0.0f));
}

}  // namespace

void SkyLayer::paint(const CameraView& view, const WorldLook& look, glm::ivec2 size) {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const glm::ivec2 half = glm::max(size / 2, glm::ivec2{1});
  if (size != paintedSize_) {
    makeSmoothPicture(picture_.get(), half);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.get(), 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, half.x, half.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  paint_.use();
  glUniformMatrix4fv(screenToWorldAt_, 1, GL_FALSE, glm::value_ptr(glm::inverse(view.viewProjection)));
  glUniform3fv(cameraAt_, 1, glm::value_ptr(view.position));
  glUniform3fv(skyTopAt_, 1, glm::value_ptr(look.skyTop));
  glUniform3fv(hazeAt_, 1, glm::value_ptr(look.skyHorizon));
  glUniform3fv(toSunAt_, 1, glm::value_ptr(look.toSun));
  glUniform3fv(sunColorAt_, 1, glm::value_ptr(look.sunColor));
  glBindVertexArray(empty_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, size.x, size.y);
  paintedSize_ = size;
  paintedTurn_ = turnOf(view);
}

void SkyLayer::draw(const CameraView& view, const WorldLook& look, glm::ivec2 size) {
  if (size != paintedSize_ || turnOf(view) != paintedTurn_) paint(view, look, size);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Every pixel's depth test costs a software GL nearly as much as showing
  // the sky there: the rows below the horizon, which can only show the haze
  // colour the picture is cleared to, are left alone.
  const int lowest = glowsBelowHorizon(look) ? 0 : lowestSkyRow(view, size);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, lowest, size.x, size.y - lowest);
  show_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_.get());
  glUniform1i(skyAt_, 0);
  glBindVertexArray(empty_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace hh::gl
