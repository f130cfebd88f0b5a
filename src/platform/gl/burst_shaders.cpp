#include "platform/gl/burst_shaders.hpp"

namespace hh::gl::shaders {

// Six corners an instance, made from the corner's number: a square facing
// the camera round a puff, or a streak from a spark's head to its tail,
// laid out in the view's plane so that it shows its width from any side.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCenter;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aTail;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
out float vAlong;
out float vLumps;
flat out float vSpark;
void main() {
  int i = gl_VertexID;
  vec2 corner = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : -1.0, (i == 2 || i == 4 || i == 5) ? 1.0 : -1.0);
  vec4 head = uView * vec4(aCenter.xyz, 1.0);
  vec4 p = head;
  float along = 0.0;
  if (aTail.w > 0.5) {
    vec4 tail = uView * vec4(aCenter.xyz + aTail.xyz, 1.0);
    vec2 axis = tail.xy - head.xy;
    float span = length(axis);
    vec2 way = span > 1e-4 ? axis / span : vec2(1.0, 0.0);
    along = corner.x * 0.5 + 0.5;
    p = mix(head, tail, along);
    p.xy += (way * corner.x + vec2(-way.y, way.x) * corner.y) * aCenter.w;
  } else {
    p.xy += corner * aCenter.w;
  }
  vCorner = corner;
  vColor = aColor;
  vAlong = along;
  // Where a puff is sets the lumps in it, so that they roll as it drifts.
  vLumps = fract(dot(aCenter.xyz, vec3(0.37, 0.71, 0.53))) * 6.2832;
  vSpark = aTail.w;
  gl_Position = uProjection * p;
}
)";

// Smoke thins towards its edge with no line to show where it ends, and is
// a little lumpy; a spark is brightest along its middle and at its head.
// The lumps' waves are sine waves to a hundred-thousandth, a short series
// over each turn, for far less than a software GPU's sin() costs on every
// pixel of every puff.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vAlong;
in float vLumps;
flat in float vSpark;
out vec4 fragColor;
float wave(float x) {
  float u = x * 0.31830989;
  u -= 2.0 * floor(u * 0.5 + 0.5);
  float v = u * u;
  return u * (1.0 - v) * (3.1415358 + v * (-2.0249736 + v * (0.51811947 + v * -0.064217653)));
}
void main() {
  float shape;
  if (vSpark > 0.5) {
    float across = 1.0 - abs(vCorner.y);
    shape = across * across * (1.0 - 0.75 * vAlong);
  } else {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float s = 1.0 - r2;
    shape = s * (0.5 + 0.5 * s);
    shape *= 0.8 + 0.2 * wave(vCorner.x * 4.0 + vLumps) * wave(vCorner.y * 3.5 - vLumps);
  }
  fragColor = vColor * shape;
}
)";

// One triangle over the whole screen.
const char* const kFlashVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kFlashFragment = R"(
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = uTint; }
)";

}  // namespace hh::gl::shaders
