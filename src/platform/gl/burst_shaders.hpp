#pragma once

// The shaders of bursts (see Burst): camera-facing sprites for smoke and
// sparks, and the flash, one colour over the whole picture.
namespace hh::gl::shaders {

extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kFlashVertex;
extern const char* const kFlashFragment;

}  // namespace hh::gl::shaders
