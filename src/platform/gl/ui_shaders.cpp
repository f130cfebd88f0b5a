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

// One picture's cell of the atlas: the quad fills the viewport, which is
// the cell, and reaches past the picture's own square for its outline.
const char* const kUiBakeVertex = R"(
uniform float uReach;
out vec2 vLocal;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vLocal = p * uReach;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The pictures as distances in their own units (-1 to 1 across), stored as
// glyphs are: 128 at the edge, falling by 127 over uRange units outside.
const char* const kUiBakeFragment = R"(
in vec2 vLocal;
uniform int uKind;
uniform float uRange;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdRound(vec2 p, vec2 b, float r) { return sdBox(p, b - r) - r; }
float sdSeg(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
float sdTri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float sdQuad(vec2 p, vec2 a, vec2 b, vec2 c, vec2 d) { return min(sdTri(p, a, b, c), sdTri(p, a, c, d)); }
// A ring of radius r and half width w, kept to within an angle of a
// direction.
float sdArc(vec2 p, float r, float w, float angle) {
  float ring = abs(length(p) - r) - w;
  float off = abs(atan(p.y, p.x)) - angle;
  return max(ring, off * length(p));
}
// A star of n points: each point's half is the same triangle, so fold the
// plane into one half-point and measure there.
float sdStar(vec2 p, float r, int n, float inner) {
  float sector = 6.2831853 / float(n);
  float a = mod(atan(p.x, p.y) + sector * 0.5, sector) - sector * 0.5;
  vec2 q = length(p) * vec2(abs(sin(a)), cos(a));
  vec2 valley = r * inner * vec2(sin(sector * 0.5), cos(sector * 0.5));
  return sdTri(q, vec2(0.0), vec2(0.0, r), valley);
}

float picture(int kind, vec2 p) {
  if (kind == 2) return length(p) - 0.96;
  if (kind == 3) return abs(length(p) - 0.7) - 0.07;
  if (kind == 4) return min(sdRound(p - vec2(-0.28, 0.0), vec2(0.14, 0.55), 0.07),
                            sdRound(p - vec2(0.28, 0.0), vec2(0.14, 0.55), 0.07));
  if (kind == 5) return sdTri(p, vec2(-0.32, -0.58), vec2(0.62, 0.0), vec2(-0.32, 0.58)) - 0.06;
  if (kind == 6) {
    float roof = sdTri(p, vec2(-0.8, 0.02), vec2(0.0, 0.74), vec2(0.8, 0.02)) - 0.04;
    float body = sdBox(p - vec2(0.0, -0.3), vec2(0.5, 0.36));
    float door = sdBox(p - vec2(0.0, -0.44), vec2(0.14, 0.24));
    return max(min(roof, body), -door);
  }
  if (kind == 7) return min(sdSeg(p, vec2(-0.5), vec2(0.5), 0.13), sdSeg(p, vec2(-0.5, 0.5), vec2(0.5, -0.5), 0.13));
  if (kind == 8) return min(sdSeg(p, vec2(-0.55, 0.0), vec2(-0.15, -0.42), 0.13),
                            sdSeg(p, vec2(-0.15, -0.42), vec2(0.58, 0.45), 0.13));
  if (kind == 9) return min(sdQuad(p, vec2(-0.45, 0.55), vec2(0.45, 0.55), vec2(0.88, 0.12), vec2(-0.88, 0.12)),
                            sdTri(p, vec2(-0.88, 0.12), vec2(0.88, 0.12), vec2(0.0, -0.8)));
  if (kind == 10) return min(sdQuad(p, vec2(-0.36, 0.47), vec2(0.36, 0.47), vec2(0.26, 0.18), vec2(-0.26, 0.18)),
                             sdTri(p, vec2(-0.26, 0.1), vec2(0.26, 0.1), vec2(0.0, -0.55)));
  if (kind == 11) {
    float body = sdRound(p - vec2(0.0, -0.14), vec2(0.56, 0.7), 0.14);
    float spout = sdSeg(p, vec2(0.22, 0.5), vec2(0.52, 0.84), 0.1);
    float grip = sdRound(p - vec2(-0.18, 0.38), vec2(0.2, 0.08), 0.06);
    return max(min(body, spout), -grip);
  }
  if (kind == 12) return length((p - vec2(0.0, -0.2)) * vec2(1.0, 0.75)) - 0.24;
  if (kind == 13) {
    vec2 q = p - vec2(0.0, 0.05);
    float arc = max(abs(length(q) - 0.48) - 0.2, -q.y);
    float legs = min(sdBox(p - vec2(-0.48, -0.3), vec2(0.2, 0.35)), sdBox(p - vec2(0.48, -0.3), vec2(0.2, 0.35)));
    return min(arc, legs);
  }
  if (kind == 14) return min(sdBox(p - vec2(-0.48, -0.55), vec2(0.2, 0.12)), sdBox(p - vec2(0.48, -0.55), vec2(0.2, 0.12)));
  if (kind == 15) return min(sdSeg(p, vec2(0.0, -0.38), vec2(0.0, 0.3), 0.28),
                             sdTri(p, vec2(-0.27, 0.32), vec2(0.0, 0.9), vec2(0.27, 0.32)));
  if (kind == 16) return min(sdTri(p, vec2(-0.26, 0.0), vec2(-0.62, -0.62), vec2(-0.26, -0.46)),
                             sdTri(p, vec2(0.26, 0.0), vec2(0.26, -0.46), vec2(0.62, -0.62)));
  if (kind == 17) return length(p - vec2(0.0, 0.18)) - 0.13;
  if (kind == 18) return min(length(p - vec2(0.0, -0.66)) - 0.17, sdTri(p, vec2(-0.17, -0.66), vec2(0.17, -0.66), vec2(0.0, -1.0)));
  if (kind == 19) return min(sdBox(p - vec2(-0.5, 0.0), vec2(0.16, 0.22)),
                             sdQuad(p, vec2(-0.36, 0.22), vec2(0.04, 0.58), vec2(0.04, -0.58), vec2(-0.36, -0.22)));
  if (kind == 20) {
    vec2 q = p - vec2(0.0, 0.0);
    return min(sdArc(q, 0.36, 0.065, 0.8), sdArc(q, 0.64, 0.065, 0.8));
  }
  if (kind == 21) return sdSeg(p, vec2(-0.66, 0.66), vec2(0.66, -0.66), 0.1);
  if (kind == 22) {
    float heads = min(length((p - vec2(-0.36, -0.46)) * vec2(1.0, 1.3)) - 0.22, length((p - vec2(0.4, -0.3)) * vec2(1.0, 1.3)) - 0.22);
    float stems = min(sdBox(p - vec2(-0.17, 0.03), vec2(0.055, 0.5)), sdBox(p - vec2(0.59, 0.18), vec2(0.055, 0.5)));
    float beam = sdQuad(p, vec2(-0.225, 0.54), vec2(0.645, 0.7), vec2(0.645, 0.46), vec2(-0.225, 0.3));
    return min(min(heads, stems), beam);
  }
  if (kind == 23) return min(sdTri(p, vec2(-0.7, 0.08), vec2(0.0, 0.86), vec2(0.7, 0.08)) - 0.04,
                             sdRound(p - vec2(0.0, -0.33), vec2(0.24, 0.46), 0.06));
  if (kind == 24) return sdStar(p, 0.95, 5, 0.45);
  if (kind == 25) {
    float basket = sdQuad(p, vec2(-0.58, 0.4), vec2(0.7, 0.4), vec2(0.52, -0.18), vec2(-0.42, -0.18)) - 0.03;
    float handle = sdSeg(p, vec2(-0.58, 0.4), vec2(-0.82, 0.64), 0.07);
    float wheels = min(length(p - vec2(-0.3, -0.46)) - 0.13, length(p - vec2(0.36, -0.46)) - 0.13);
    return min(min(basket, handle), wheels);
  }
  if (kind == 26) {
    float ring = abs(length(p) - 0.55) - 0.1;
    float gap = 0.55 - abs(atan(p.x, p.y));
    return min(max(ring, gap * length(p)), sdSeg(p, vec2(0.0, 0.0), vec2(0.0, 0.72), 0.1));
  }
  if (kind == 27) {
    float body = sdRound(p - vec2(0.0, -0.12), vec2(0.86, 0.32), 0.16);
    float cabin = sdQuad(p, vec2(-0.6, 0.16), vec2(0.6, 0.16), vec2(0.42, 0.62), vec2(-0.42, 0.62)) - 0.05;
    float wheels = min(sdRound(p - vec2(-0.58, -0.5), vec2(0.17, 0.16), 0.05), sdRound(p - vec2(0.58, -0.5), vec2(0.17, 0.16), 0.05));
    return min(min(body, cabin), wheels);
  }
  if (kind == 28) return sdQuad(p, vec2(-0.5, 0.22), vec2(0.5, 0.22), vec2(0.35, 0.54), vec2(-0.35, 0.54));
  if (kind == 29) return min(length(p - vec2(-0.56, -0.08)) - 0.11, length(p - vec2(0.56, -0.08)) - 0.11);
  if (kind == 30) {
    float a = atan(p.y, p.x);
    return (length(p) - (0.84 + 0.1 * cos(a * 12.0))) * 0.8;
  }
  if (kind == 31) {
    float cup = sdQuad(p, vec2(-0.52, 0.68), vec2(0.52, 0.68), vec2(0.28, 0.02), vec2(-0.28, 0.02)) - 0.04;
    float handles = min(sdArc(p - vec2(-0.5, 0.4), 0.2, 0.05, 3.2), sdArc(p - vec2(0.5, 0.4), 0.2, 0.05, 3.2));
    float stem = sdBox(p - vec2(0.0, -0.2), vec2(0.08, 0.22));
    float base = sdRound(p - vec2(0.0, -0.56), vec2(0.4, 0.12), 0.05);
    return min(min(cup, max(handles, -cup)), min(stem, base));
  }
  return 1.0;
}

void main() {
  float d = picture(uKind, vLocal);
  fragColor = vec4(clamp((128.0 - d * 127.0 / uRange) / 255.0, 0.0, 1.0));
}
)";

}  // namespace hh::gl::shaders
