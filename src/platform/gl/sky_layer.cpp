#include "platform/gl/sky_layer.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/gl/shaders.hpp"

namespace hh::gl {

SkyLayer::SkyLayer(const std::filesystem::path& cacheDir)
    : paint_("sky", shaders::kSkyVertex, shaders::kSkyFragment, cacheDir),
      show_("sky show", shaders::kSkyVertex, shaders::kSkyShowFragment, cacheDir),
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

}  // namespace

void SkyLayer::paint(const CameraView& view, const WorldLook& look, glm::ivec2 size) {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const glm::ivec2 half = glm::max(size / 2, glm::ivec2{1});
  if (size != paintedSize_) {
    glBindTexture(GL_TEXTURE_2D, picture_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, half.x, half.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
  show_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_.get());
  glUniform1i(skyAt_, 0);
  glBindVertexArray(empty_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace hh::gl
