#pragma once
#include "platform/gl/linked.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl/anti_aliasing.hpp"
#include "platform/gl/burst_pass.hpp"
#include "platform/gl/camera.hpp"
#include "platform/gl/model_cache.hpp"
#include "platform/gl/overlay_pass.hpp"
#include "platform/gl/pose_blend.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/sky_layer.hpp"
#include "platform/gl/visibility.hpp"
#include "platform/scene.hpp"

namespace hh::gl {

struct RendererOptions {
  AntiAliasing antiAliasing = AntiAliasing::Auto;
  // Where compiled shader programs are kept between launches; none if empty.
  std::filesystem::path cacheDir;
  // The UI atlas's parts, when they are read elsewhere (while the window
  // comes up); when empty, the atlas is baked here.
  std::function<UiAtlasParts()> uiAtlas;
  // The UI's quads that stay the same drawn once into a kept picture, laid
  // over each frame; off, every quad is drawn in every frame.
  bool keepStillUi = true;
  // The sky's shader code built at once, drawn small (see the constructor);
  // a renderer that only warms up the driver for another draws it in its turn.
  bool skyAtOnce = true;
};

// The passes of a drawing, in the order drawn, for drawing some alone.
namespace pass {
inline constexpr unsigned kWorld = 1, kShadows = 2, kSky = 4, kFinish = 8, kOverlay = 16, kAll = 31;
}

// Draws a scene (it only reads it, though through handles that could
// write) from the scene's camera: the world lit
// by the sun, soft shadows on the road, the sky, the bursts' smoke, sparks
// and flash, then the flat overlay.
// Every copy of a model part in view is drawn in one call with the others,
// glossy parts first, each batch from near to far.
// Needs a current GL 3.3 core or GL ES 3.0 context for its whole life.
class Renderer {
 public:
  explicit Renderer(const RendererOptions& options = {});

  // Draws into the bound framebuffer, of the given size in pixels, every
  // object a fraction of the way from its pose at the start of the scene's
  // last frame to its pose now (1: as it is now). The framebuffer needs no
  // samples of its own: the renderer smooths edges as its options say.
  // With only some passes, the others are left out and the drawing is
  // whatever they leave: for filling the driver's shader cache alone.
  void draw(Scene& scene, float fraction, glm::ivec2 size, unsigned passes = pass::kAll);

  // The share of the size's width and height the world is drawn at, from
  // RenderScaleGovernor::kLeast to 1, then stretched to the whole size by the edge smoothing; the
  // overlay is drawn at the whole size. Only the smoothing pass has a
  // picture to stretch: with any other edge smoothing the world is drawn at
  // the whole size.
  void setWorldScale(float scale);
  // Told as each pass of every drawing from now on starts (a pass bit).
  void tellPasses(std::function<void(unsigned pass)> told) { beforePass_ = std::move(told); }
  float worldScale() const { return worldScale_; }
  // The camera of the last drawing, as drawn: with a burst's shake, if one
  // was shaking it.
  const CameraView& lastView() const { return view_; }
  // The edge smoothing in use, Auto resolved for the driver.
  AntiAliasing antiAliasing() const { return frame_.antiAliasing(); }
  // Whether the GL draws on the processor (see gl::shadesInSoftware).
  bool drawsInSoftware() const { return softwareGl_; }
  // Draw calls of the last drawing.
  int lastDrawCalls() const { return drawCalls_; }
  // The UI's quads of the last drawing, and those of them laid from the kept picture.
  std::size_t lastUiQuads() const { return overlay_.quads(); }
  std::size_t lastStillUiQuads() const { return overlay_.stillQuads(); }
  // Triangles of the last drawing's world.
  long lastTriangles() const { return triangles_; }
  // What the GL says it is, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6".
  static std::string glDescription();

 private:
  struct Item {
    GpuModel* gpu;
    const Model* model;
    Transform pose;
    glm::mat4 matrix;
    glm::vec3 tint;
    float farEdge;  // how far the far side of its bounding sphere lies ahead
  };
  // The visible copies of one model part.
  struct Batch {
    const GpuPart* gpu = nullptr;
    const ModelPart* part = nullptr;
    std::vector<Instance> instances;
    std::size_t first = 0;  // where its instances start in the uploaded buffer
  };
  // A world program and where its uniforms are.
  struct WorldProgram {
    WorldProgram(const char* name, const std::string& fragment, const std::filesystem::path& cacheDir);
    Program program;
    GLint viewProjection, camera, toSun, sunColor, skyLight, groundLight, haze, hazeRange, glow, gloss;
  };
  void collect(Scene& scene, float fraction, const Visibility& visible);
  void batch(double seconds, const Visibility& visible);
  static long trianglesOf(const Batch& batch);
  void drawWorld();
  void drawBatches(const WorldProgram& world, bool glossy);
  void drawShadows();

  // A software GL starts drawing what it was given only when that is
  // flushed; its threads then work on it while we hand over the rest.
  const bool softwareGl_;
  std::function<void(unsigned)> beforePass_;
  FrameTarget frame_;
  WorldProgram plain_;
  WorldProgram glossy_;
  Program shadow_;
  GLint shadowViewProjectionAt_, shadowCameraAt_, shadowHazeRangeAt_;
  SkyLayer sky_;
  BurstPass bursts_;
  VertexArray shadowArray_;
  Buffer shadowVertices_;
  Buffer instanceBuffer_;
  ModelCache models_;
  PoseBlend poses_;
  OverlayPass overlay_;
  CameraView view_;
  WorldLook look_;  // the scene's, as of this frame
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::size_t batchesUsed_ = 0;
  std::vector<Instance> instanceData_;
  std::vector<float> shadowData_;
  float worldScale_ = 1.0f;
  std::uint64_t drawing_ = 0;
  int drawCalls_ = 0;
  long triangles_ = 0;
  long flushAt_ = -1;  // the world's triangles drawn when it is handed over half done, or none
};

}  // namespace hh::gl
