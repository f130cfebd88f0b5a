#include "platform/gl/ui_shaders.hpp"

namespace hh::gl::shaders {

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vOutline;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vOutline = aOutline;
  vParams = aParams;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Distances are negative inside. A glyph's or a picture's comes from the
// atlas; a box's is in pixels already, from its half size (carried in vUv)
// and its own place (vLocal). params: (kind, atlas: pixels per step of the
// stored value / box: corner radius, outline (pictures, glyphs) or rim
// (boxes) width in pixels, extra softness in pixels). Built twice, with BOX
// defined for boxes and without for the atlas's quads: a GPU that shades in
// software works out both sides of every branch, for every pixel.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOutline;
flat in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}

void main() {
#ifdef BOX
  float r = min(vParams.y, min(vUv.x, vUv.y));
  float d = sdBox(vLocal, vUv - r) - r;
#else
  float d = (128.0 / 255.0 - texture(uAtlas, vUv).r) * vParams.y;
#endif
  float aa = max(fwidth(d), 0.0001) * 0.7 + vParams.w;
#ifdef BOX
  float inside = smoothstep(aa, -aa, d);
  float rim = vParams.z > 0.0 ? smoothstep(-vParams.z - 0.7, -vParams.z + 0.7, d) : 0.0;
  vec4 c = mix(vColor, vOutline, rim);
  c.a *= inside;
#else
  float body = smoothstep(aa, -aa, d);
  float outer = vParams.z > 0.0 ? smoothstep(aa, -aa, d - vParams.z) : 0.0;
  vec4 c = vec4(mix(vOutline.rgb, vColor.rgb, body), max(vColor.a * body, vOutline.a * outer));
#endif
  if (c.a <= 0.001) discard;
  fragColor = c;
}
)";

}  // namespace hh::gl::shaders
