/*
 * Computes how far a point lies from the edge of each UI picture, negative inside, by combining a
 * few basic shapes. Taking the min of two distances joins shapes, the max with a negated one cuts
 * a hole, and subtracting a constant grows a shape and rounds its corners. Parts meant to be drawn
 * over one another, such as a car and its glass, are separate kinds laid out in the same
 * coordinates, so moving one means moving its partners.
 */
#include "platform/gl/ui_picture_fields.hpp"

#include "platform/gl/ui_shaders.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace hh::gl {

namespace {

using glm::vec2;

float sign(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }
// As GLSL's mod: the remainder takes the divisor's sign.
float mod(float x, float y) { return x - y * std::floor(x / y); }

// `b` is the half size. Outside, the positive parts of `d` give the distance to the nearest side
// or corner; inside, both are negative and the larger belongs to the nearest side. At the centre
// of a box of half size 0.5 by 0.36 the result is -0.36.
float sdBox(vec2 p, vec2 b) {
  const vec2 d = glm::abs(p) - b;
  return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f);
}
// The box shrinks by `r` before growing back, so `b` remains the full half size. `r` must not
// exceed the smaller half.
float sdRound(vec2 p, vec2 b, float r) { return sdBox(p, b - r) - r; }
float sdSeg(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  // The clamp keeps the nearest point between the ends, which makes them round. The ends must
  // differ, or this divides by zero.
  const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
float sdTri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  const vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  const vec2 pq0 = v0 - e0 * glm::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  const vec2 pq1 = v1 - e1 * glm::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  const vec2 pq2 = v2 - e2 * glm::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  // The sign of the winding, so the corners may be given clockwise or anticlockwise. Corners on
  // one line would make it zero, and the result zero everywhere.
  const float s = sign(e0.x * e2.y - e0.y * e2.x);
  // The two components are minimised separately: x becomes the smallest squared distance to an
  // edge, y is positive only when the point is on the inner side of all three edges.
  const vec2 d = glm::min(glm::min(vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                   vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                          vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -std::sqrt(d.x) * sign(d.y);
}
// Split along the diagonal from `a` to `c`, so the corners must go round the shape in order with
// that diagonal inside it.
float sdQuad(vec2 p, vec2 a, vec2 b, vec2 c, vec2 d) { return std::min(sdTri(p, a, b, c), sdTri(p, a, c, d)); }
// A ring of radius r and half width w, kept to within an angle of a
// direction.
float sdArc(vec2 p, float r, float w, float angle) {
  const float ring = std::abs(glm::length(p) - r) - w;
  // Measured from the +x axis to either side, so the arc spans twice `angle`. It is in radians;
  // multiplying by the radius turns it into a length comparable with `ring`.
  const float off = std::abs(std::atan2(p.y, p.x)) - angle;
  return std::max(ring, off * glm::length(p));
}
// A star of n points: each point's half is the same triangle, so fold the
// plane into one half-point and measure there.
float sdStar(vec2 p, float r, int n, float inner) {
  const float sector = 6.2831853f / static_cast<float>(n);
  // Measured from straight up, so one point of the star faces up. For five points the sector is 72
  // degrees: a direction of 100 degrees becomes (100 + 36) mod 72 - 36 = 28. The floored `mod`
  // makes -100 fold to -28, which the abs below mirrors onto the same half.
  const float a = mod(std::atan2(p.x, p.y) + sector * 0.5f, sector) - sector * 0.5f;
  const vec2 q = glm::length(p) * vec2(std::abs(std::sin(a)), std::cos(a));
  // The notch between two points, half a sector from the tip and at `inner` times its radius.
  const vec2 valley = r * inner * vec2(std::sin(sector * 0.5f), std::cos(sector * 0.5f));
  return sdTri(q, vec2(0.0f), vec2(0.0f, r), valley);
}

}  // namespace

float pictureDistance(int kind, vec2 p) {
  using namespace shaders;
  using std::max, std::min;
  const auto length = [](vec2 v) { return glm::length(v); };
  if (kind == kDisc) return length(p) - 0.96f;
  // A band of half width 0.07 about radius 0.7, so it runs from 0.63 to 0.77.
  if (kind == kRing) return std::abs(length(p) - 0.7f) - 0.07f;
  if (kind == kPause)
    return min(sdRound(p - vec2(-0.28f, 0.0f), vec2(0.14f, 0.55f), 0.07f),
               sdRound(p - vec2(0.28f, 0.0f), vec2(0.14f, 0.55f), 0.07f));
  if (kind == kPlay) return sdTri(p, vec2(-0.32f, -0.58f), vec2(0.62f, 0.0f), vec2(-0.32f, 0.58f)) - 0.06f;
  if (kind == kHome) {
    const float roof = sdTri(p, vec2(-0.8f, 0.02f), vec2(0.0f, 0.74f), vec2(0.8f, 0.02f)) - 0.04f;
    const float body = sdBox(p - vec2(0.0f, -0.3f), vec2(0.5f, 0.36f));
    // Reaches down to -0.68, just past the body's bottom at -0.66, so the cut leaves no sill under
    // the door.
    const float door = sdBox(p - vec2(0.0f, -0.44f), vec2(0.14f, 0.24f));
    return max(min(roof, body), -door);
  }
  if (kind == kCross)
    return min(sdSeg(p, vec2(-0.5f), vec2(0.5f), 0.13f), sdSeg(p, vec2(-0.5f, 0.5f), vec2(0.5f, -0.5f), 0.13f));
  if (kind == kCheck)
    return min(sdSeg(p, vec2(-0.55f, 0.0f), vec2(-0.15f, -0.42f), 0.13f),
               sdSeg(p, vec2(-0.15f, -0.42f), vec2(0.58f, 0.45f), 0.13f));
  if (kind == kGem)
    return min(sdQuad(p, vec2(-0.45f, 0.55f), vec2(0.45f, 0.55f), vec2(0.88f, 0.12f), vec2(-0.88f, 0.12f)),
               sdTri(p, vec2(-0.88f, 0.12f), vec2(0.88f, 0.12f), vec2(0.0f, -0.8f)));
  if (kind == kGemFacet)
    return min(sdQuad(p, vec2(-0.36f, 0.47f), vec2(0.36f, 0.47f), vec2(0.26f, 0.18f), vec2(-0.26f, 0.18f)),
               sdTri(p, vec2(-0.26f, 0.1f), vec2(0.26f, 0.1f), vec2(0.0f, -0.55f)));
  if (kind == kCan) {
    const float body = sdRound(p - vec2(0.0f, -0.14f), vec2(0.56f, 0.7f), 0.14f);
    const float spout = sdSeg(p, vec2(0.22f, 0.5f), vec2(0.52f, 0.84f), 0.1f);
    // A hole rather than a part: it spans 0.30 to 0.46 in height, below the body's top at 0.56,
    // which leaves a bar to hold above it.
    const float grip = sdRound(p - vec2(-0.18f, 0.38f), vec2(0.2f, 0.08f), 0.06f);
    return max(min(body, spout), -grip);
  }
  // Scaling y by 0.75 makes the round mark taller than wide: 0.24 across each way but 0.24 / 0.75
  // = 0.32 up and down.
  if (kind == kCanMark) return length((p - vec2(0.0f, -0.2f)) * vec2(1.0f, 0.75f)) - 0.24f;
  if (kind == kMagnet) {
    const vec2 q = p - vec2(0.0f, 0.05f);
    // The second term keeps the upper half of the ring. Its band, from 0.28 to 0.68 off the
    // middle, matches the width of the legs, whose tops meet it at y = 0.05.
    const float arc = max(std::abs(length(q) - 0.48f) - 0.2f, -q.y);
    const float legs =
        min(sdBox(p - vec2(-0.48f, -0.3f), vec2(0.2f, 0.35f)), sdBox(p - vec2(0.48f, -0.3f), vec2(0.2f, 0.35f)));
    return min(arc, legs);
  }
  if (kind == kMagnetTips)
    return min(sdBox(p - vec2(-0.48f, -0.55f), vec2(0.2f, 0.12f)), sdBox(p - vec2(0.48f, -0.55f), vec2(0.2f, 0.12f)));
  if (kind == kRocket)
    return min(sdSeg(p, vec2(0.0f, -0.38f), vec2(0.0f, 0.3f), 0.28f),
               sdTri(p, vec2(-0.27f, 0.32f), vec2(0.0f, 0.9f), vec2(0.27f, 0.32f)));
  if (kind == kRocketFins)
    return min(sdTri(p, vec2(-0.26f, 0.0f), vec2(-0.62f, -0.62f), vec2(-0.26f, -0.46f)),
               sdTri(p, vec2(0.26f, 0.0f), vec2(0.26f, -0.46f), vec2(0.62f, -0.62f)));
  if (kind == kRocketWindow) return length(p - vec2(0.0f, 0.18f)) - 0.13f;
  // The round part is centred at -0.66, exactly where the hull's rounded end stops, and the tip
  // touches the edge of the unit square.
  if (kind == kFlame)
    return min(length(p - vec2(0.0f, -0.66f)) - 0.17f,
               sdTri(p, vec2(-0.17f, -0.66f), vec2(0.17f, -0.66f), vec2(0.0f, -1.0f)));
  if (kind == kSpeaker)
    return min(sdBox(p - vec2(-0.5f, 0.0f), vec2(0.16f, 0.22f)),
               sdQuad(p, vec2(-0.36f, 0.22f), vec2(0.04f, 0.58f), vec2(0.04f, -0.58f), vec2(-0.36f, -0.22f)));
  if (kind == kWaves) return min(sdArc(p, 0.36f, 0.065f, 0.8f), sdArc(p, 0.64f, 0.065f, 0.8f));
  if (kind == kSlash) return sdSeg(p, vec2(-0.66f, 0.66f), vec2(0.66f, -0.66f), 0.1f);
  if (kind == kNote) {
    const float heads = min(length((p - vec2(-0.36f, -0.46f)) * vec2(1.0f, 1.3f)) - 0.22f,
                            length((p - vec2(0.4f, -0.3f)) * vec2(1.0f, 1.3f)) - 0.22f);
    const float stems =
        min(sdBox(p - vec2(-0.17f, 0.03f), vec2(0.055f, 0.5f)), sdBox(p - vec2(0.59f, 0.18f), vec2(0.055f, 0.5f)));
    // The outer corners line up with the outer sides of the stems, at -0.225 and 0.645.
    const float beam = sdQuad(p, vec2(-0.225f, 0.54f), vec2(0.645f, 0.7f), vec2(0.645f, 0.46f), vec2(-0.225f, 0.3f));
    return min(min(heads, stems), beam);
  }
  if (kind == kArrow)
    return min(sdTri(p, vec2(-0.7f, 0.08f), vec2(0.0f, 0.86f), vec2(0.7f, 0.08f)) - 0.04f,
               sdRound(p - vec2(0.0f, -0.33f), vec2(0.24f, 0.46f), 0.06f));
  if (kind == kStar) return sdStar(p, 0.95f, 5, 0.45f);
  if (kind == kCart) {
    const float basket =
        sdQuad(p, vec2(-0.58f, 0.4f), vec2(0.7f, 0.4f), vec2(0.52f, -0.18f), vec2(-0.42f, -0.18f)) - 0.03f;
    const float handle = sdSeg(p, vec2(-0.58f, 0.4f), vec2(-0.82f, 0.64f), 0.07f);
    const float wheels = min(length(p - vec2(-0.3f, -0.46f)) - 0.13f, length(p - vec2(0.36f, -0.46f)) - 0.13f);
    return min(min(basket, handle), wheels);
  }
  if (kind == kPower) {
    const float ring = std::abs(length(p) - 0.55f) - 0.1f;
    // Positive within 0.55 radians of straight up, which opens the ring there for the upright bar.
    const float gap = 0.55f - std::abs(std::atan2(p.x, p.y));
    return min(max(ring, gap * length(p)), sdSeg(p, vec2(0.0f, 0.0f), vec2(0.0f, 0.72f), 0.1f));
  }
  if (kind == kCar) {
    const float body = sdRound(p - vec2(0.0f, -0.12f), vec2(0.86f, 0.32f), 0.16f);
    const float cabin =
        sdQuad(p, vec2(-0.6f, 0.16f), vec2(0.6f, 0.16f), vec2(0.42f, 0.62f), vec2(-0.42f, 0.62f)) - 0.05f;
    const float wheels = min(sdRound(p - vec2(-0.58f, -0.5f), vec2(0.17f, 0.16f), 0.05f),
                             sdRound(p - vec2(0.58f, -0.5f), vec2(0.17f, 0.16f), 0.05f));
    return min(min(body, cabin), wheels);
  }
  if (kind == kCarGlass) return sdQuad(p, vec2(-0.5f, 0.22f), vec2(0.5f, 0.22f), vec2(0.35f, 0.54f), vec2(-0.35f, 0.54f));
  if (kind == kCarLights) return min(length(p - vec2(-0.56f, -0.08f)) - 0.11f, length(p - vec2(0.56f, -0.08f)) - 0.11f);
  if (kind == kBurst) {
    const float a = std::atan2(p.y, p.x);
    // The cosine gives twelve points, with the edge between radius 0.74 and 0.94. Measuring along
    // the radius overstates the distance where the edge slants; the factor reduces it without
    // moving the edge.
    return (length(p) - (0.84f + 0.1f * std::cos(a * 12.0f))) * 0.8f;
  }
  if (kind == kTrophy) {
    const float cup =
        sdQuad(p, vec2(-0.52f, 0.68f), vec2(0.52f, 0.68f), vec2(0.28f, 0.02f), vec2(-0.28f, 0.02f)) - 0.04f;
    // An angle of 3.2 exceeds pi, so nothing is cut off and the handles are whole rings. The max
    // with `-cup` below keeps them outside the cup.
    const float handles =
        min(sdArc(p - vec2(-0.5f, 0.4f), 0.2f, 0.05f, 3.2f), sdArc(p - vec2(0.5f, 0.4f), 0.2f, 0.05f, 3.2f));
    const float stem = sdBox(p - vec2(0.0f, -0.2f), vec2(0.08f, 0.22f));
    const float base = sdRound(p - vec2(0.0f, -0.56f), vec2(0.4f, 0.12f), 0.05f);
    return min(min(cup, max(handles, -cup)), min(stem, base));
  }
  // A number with no picture counts as outside at every point.
  return 1.0f;
}

}  // namespace hh::gl
