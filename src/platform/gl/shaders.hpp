#pragma once
#include "platform/gl/linked.hpp"


// The renderer's shader sources, without their version line (see
// Program): world objects lit by the sun and the sky, the sky itself, the
// soft shadows on the road, and the edge smoothing of the finished picture.
namespace hh::gl::shaders {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyShowFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSmoothVertex;
extern const char* const kEdgeCommon;
extern const char* const kEdgeMarkFragment;
extern const char* const kSmoothFragment;
extern const char* const kStretchFragment;
extern const char* const kVeiledStretchFragment;

}  // namespace hh::gl::shaders
