#include "platform/gl/shaders.hpp"

namespace hh::gl::shaders {

const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uTint;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uModel) * aNormal;
  vColor = aColor * uTint;
  gl_Position = uViewProjection * world;
}
)";

// Sun and sky light per pixel, a touch of highlight on paint and glass, and
// the haze over distance.
const char* const kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
uniform vec3 uCamera;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uHaze;
uniform vec2 uHazeRange;
uniform float uGlow;
uniform float uGloss;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  float sun = max(dot(n, uToSun), 0.0);
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  float highlight = sun > 0.0 ? pow(max(dot(n, normalize(toEye + uToSun)), 0.0), 40.0) : 0.0;
  vec3 lit = vColor * (ambient + uSunColor * sun) + uSunColor * (uGloss * highlight);
  vec3 color = mix(lit, vColor, uGlow);
  float haze = smoothstep(uHazeRange.x, uHazeRange.y, length(vWorld - uCamera));
  fragColor = vec4(mix(color, uHaze, haze), 1.0);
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
// octaves), thinning out towards the horizon.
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

}  // namespace hh::gl::shaders
