#include "platform/gl/shaders.hpp"

namespace hh::gl::shaders {

// Each instance brings its own model matrix and tint. The sun and sky light
// are worked out per corner: the models are flat-shaded, so a pixel could
// not tell the difference. The way to the eye is worked out per corner too:
// it runs evenly across a face, and a software GPU pays for every uniform
// and every step a pixel's shader takes.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec3 aTint;
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform float uGlow;
uniform vec3 uCamera;
out vec3 vToEye;
out vec3 vNormal;
out vec3 vLit;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aModel) * aNormal);
  vec3 color = aColor * aTint;
  float sun = max(dot(n, uToSun), 0.0);
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  vLit = mix(color * (ambient + uSunColor * sun), color, uGlow);
  vToEye = uCamera - world.xyz;
  vNormal = n;
  gl_Position = uViewProjection * world;
}
)";

// The haze over distance, per pixel: it grows far from evenly along a long
// road piece. Glossy parts add the sun's highlight, also per pixel, where a
// small bright spot moves over a face; GLOSSY is defined for them. With
// LUMA_IN_ALPHA (and luma()) defined, the pixel's brightness goes into the
// alpha, for the edge smoothing (see FrameTarget::worldPrelude).
const char* const kWorldFragment = R"(
in vec3 vToEye;
in vec3 vNormal;
in vec3 vLit;
uniform vec3 uHaze;
uniform vec2 uHazeRange;
#ifdef GLOSSY
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uGlow;
uniform float uGloss;
#endif
out vec4 fragColor;
void main() {
  float distance = length(vToEye);
  vec3 color = vLit;
#ifdef GLOSSY
  vec3 n = normalize(vNormal);
  if (dot(n, uToSun) > 0.0) {
    // The 40th power by squaring: a software GPU's pow costs far more.
    float h = max(dot(n, normalize(vToEye / distance + uToSun)), 0.0);
    float h8 = h * h;
    h8 *= h8;
    h8 *= h8;
    float h32 = h8 * h8;
    h32 *= h32;
    float highlight = h32 * h8;
    color += uSunColor * (uGloss * (1.0 - uGlow) * highlight);
  }
#endif
  vec3 seen = mix(color, uHaze, smoothstep(uHazeRange.x, uHazeRange.y, distance));
#ifdef LUMA_IN_ALPHA
  fragColor = vec4(seen, luma(seen));
#else
  fragColor = vec4(seen, 1.0);
#endif
}
)";

// One triangle over the whole screen, at the far plane: drawn after the
// world, it only colours what the world left empty.
const char* const kSkyVertex = R"(
out vec2 vScreen;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vScreen = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A gradient from the haze at the horizon to deep blue overhead, the sun's
// glow, and fair-weather clouds on a high flat layer (value noise, a few
// octaves), thinning out towards the horizon. Painted into a picture of its
// own only when the view changes (see SkyLayer).
const char* const kSkyFragment = R"(
in vec2 vScreen;
uniform mat4 uScreenToWorld;
uniform vec3 uCamera;
uniform vec3 uSkyTop;
uniform vec3 uHaze;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
float hash(vec2 p) {
  p = fract(p * vec2(0.1031, 0.1030));
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x),
             u.y);
}
float clouds(vec2 p) {
  float sum = 0.0;
  float weight = 0.5;
  for (int i = 0; i < 4; ++i) {
    sum += weight * noise(p);
    p = p * 2.03 + vec2(17.0, 9.0);
    weight *= 0.5;
  }
  return sum;
}
void main() {
  vec4 far = uScreenToWorld * vec4(vScreen, 1.0, 1.0);
  vec3 look = normalize(far.xyz / far.w - uCamera);
  vec3 sky = mix(uHaze, uSkyTop, smoothstep(0.0, 0.55, look.y));
  float sun = max(dot(look, uToSun), 0.0);
  sky += uSunColor * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.2);
  if (look.y > 0.01) {
    vec2 onLayer = look.xz / look.y;
    float cover = smoothstep(0.5, 0.75, clouds(onLayer * 1.6));
    cover *= smoothstep(0.01, 0.2, look.y);
    sky = mix(sky, vec3(0.97, 0.98, 1.0), cover * 0.9);
  }
  fragColor = vec4(sky, 1.0);
}
)";

// The sky's picture, behind whatever the world left empty; its brightness
// into the alpha as the world's (LUMA_IN_ALPHA).
const char* const kSkyShowFragment = R"(
in vec2 vScreen;
uniform sampler2D uSky;
out vec4 fragColor;
void main() {
  vec3 sky = texture(uSky, vScreen * 0.5 + 0.5).rgb;
#ifdef LUMA_IN_ALPHA
  fragColor = vec4(sky, luma(sky));
#else
  fragColor = vec4(sky, 1.0);
#endif
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vCorner;
void main() {
  vWorld = aPosition;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vCorner: x and y run from -1 to 1 across the shadow, z is its darkness.
const char* const kShadowFragment = R"(
in vec3 vWorld;
in vec3 vCorner;
uniform vec3 uCamera;
uniform vec2 uHazeRange;
out vec4 fragColor;
void main() {
  float edge = 1.0 - smoothstep(0.3, 1.0, length(vCorner.xy));
  float haze = smoothstep(uHazeRange.x, uHazeRange.y, length(vWorld - uCamera));
  fragColor = vec4(0.04, 0.05, 0.09, edge * vCorner.z * (1.0 - haze));
}
)";

// Edge smoothing on the finished picture: where the brightness changes
// sharply, blend along the edge rather than across it (the approach of
// Lottes' FXAA). A software GPU works out both sides of every branch, so
// the work is split over two passes: the first copies every pixel and
// marks the edges' pixels in the depth buffer, the second, depth-tested,
// smooths the marked ones alone (a GPU skips the pixels a depth test fails
// before shading them).
const char* const kSmoothVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// What both passes read around a pixel: its colour, and the brightness of
// it and its four corner neighbours from the picture's alpha, where the
// world's shaders put it (a neighbour past the picture's edge is the edge's
// pixel). uVeil, premultiplied, tints the whole picture after smoothing: a
// menu's dimming, which would otherwise cost a blended pass over every
// pixel. luma() comes before it.
const char* const kEdgeCommon = R"(
uniform sampler2D uPicture;
uniform vec4 uVeil;
out vec4 fragColor;
struct Around {
  vec3 m;
  float nw, ne, sw, se, lo, hi;
};
Around around() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  // Clamped once for all four: a software GPU pays for every vector step.
  ivec2 lo = max(at - 1, ivec2(0));
  ivec2 hi = min(at + 1, textureSize(uPicture, 0) - 1);
  Around a;
  vec4 m = texelFetch(uPicture, at, 0);
  a.m = m.rgb;
  a.nw = texelFetch(uPicture, ivec2(lo.x, hi.y), 0).a;
  a.ne = texelFetch(uPicture, hi, 0).a;
  a.sw = texelFetch(uPicture, lo, 0).a;
  a.se = texelFetch(uPicture, ivec2(hi.x, lo.y), 0).a;
  float lm = m.a;
  a.lo = min(lm, min(min(a.nw, a.ne), min(a.sw, a.se)));
  a.hi = max(lm, max(max(a.nw, a.ne), max(a.sw, a.se)));
  return a;
}
// Flat areas and faint edges keep their pixels as they are.
bool onEdge(Around a) { return a.hi - a.lo >= max(0.0312, a.hi * 0.125); }
vec4 veiled(vec3 c) { return vec4(c * (1.0 - uVeil.a) + uVeil.rgb, 1.0); }
)";

// The first pass: an edge's pixels are marked nearest.
const char* const kEdgeMarkFragment = R"(
void main() {
  Around a = around();
  gl_FragDepth = onEdge(a) ? 0.0 : 1.0;
  fragColor = veiled(a.m);
}
)";

// The second pass, drawn halfway deep: only the marked pixels are nearer.
// It checks for itself too, so that a target without depth loses only time.
const char* const kSmoothFragment = R"(
in vec2 vUv;
uniform vec2 uTexel;
vec3 smoothed(Around a) {
  vec2 along = vec2((a.sw + a.se) - (a.nw + a.ne), (a.nw + a.sw) - (a.ne + a.se));
  float shortest = min(abs(along.x), abs(along.y)) + max((a.nw + a.ne + a.sw + a.se) * 0.03125, 1.0 / 128.0);
  along = clamp(along / shortest, -8.0, 8.0) * uTexel;
  vec3 inner = 0.5 * (texture(uPicture, vUv - along / 6.0).rgb + texture(uPicture, vUv + along / 6.0).rgb);
  vec3 outer = 0.5 * inner + 0.25 * (texture(uPicture, vUv - along * 0.5).rgb + texture(uPicture, vUv + along * 0.5).rgb);
  float lOuter = luma(outer);
  return lOuter < a.lo || lOuter > a.hi ? inner : outer;
}
void main() {
  Around a = around();
  fragColor = veiled(onEdge(a) ? smoothed(a) : a.m);
}
)";

// A world smoothed at a smaller size, stretched over its target (bilinear),
// opaque: a software GPU passes on a sample it does no sums with far more
// cheaply than one it veils, so a frame with no veil takes this one.
const char* const kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

// The same, veiled on the way.
const char* const kVeiledStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec4 uVeil;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb * (1.0 - uVeil.a) + uVeil.rgb, 1.0); }
)";

}  // namespace hh::gl::shaders
