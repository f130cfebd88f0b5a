/*
 * Appends simple solids to a mesh and puts together the parts and motions of models. Round shapes
 * are built about the origin, mostly along the y axis, and then moved into place by transform,
 * which touches only the vertices they have just added. Flat-sided shapes go through face, which
 * works out the normal from a point inside the solid, and triangle settles the winding from the
 * normals, so callers need not care which way round they list corners. Several shapes can
 * therefore share one mesh.
 */
#include "scene/model_shapes.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/math.hpp"

namespace hh::shapes {

namespace {

// Returns the new vertex's index. Callers count on vertices added in a row having consecutive
// indices.
std::uint32_t add(Mesh& mesh, glm::vec3 p, glm::vec3 n, glm::vec3 color) {
  mesh.vertices.push_back({p, n, color});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A triangle wound so that it faces the way its vertex normals point, which
// is how the renderer tells front from back.
void triangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vertex& va = mesh.vertices[a];
  const Vertex& vb = mesh.vertices[b];
  const Vertex& vc = mesh.vertices[c];
  // Points to the side from which a, b, c run counterclockwise. If that is against the summed
  // normals, swapping two corners turns the triangle over; the normals must therefore be set
  // before this is called.
  const glm::vec3 facing = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(facing, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A unit vector in the xz plane, from +x at angle 0 to +z at a quarter turn. It serves both as a
// position on the rim and as the outward normal there.
glm::vec3 onCircle(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

}  // namespace

glm::mat4 at(glm::vec3 position, glm::vec3 turnDegrees, glm::vec3 scale) {
  const glm::quat turn = eulerDegrees(turnDegrees.x, turnDegrees.y, turnDegrees.z);
  // Read from right to left: a point is scaled, then turned about the origin, then moved.
  return glm::translate(glm::mat4{1.0f}, position) * glm::mat4_cast(turn) * glm::scale(glm::mat4{1.0f}, scale);
}

void transform(Mesh& mesh, std::size_t first, const glm::mat4& place) {
  // The inverse transpose keeps normals square to their surface under uneven scaling: with x
  // doubled, a normal along (1, 1, 0) becomes one along (0.5, 1, 0). No axis may be scaled to
  // zero, as the matrix would have no inverse. Nor may the scale mirror the shape, as the
  // triangles are already wound and their indices stay as they are.
  const glm::mat3 normals = glm::inverseTranspose(glm::mat3{place});
  for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
    Vertex& v = mesh.vertices[i];
    v.position = glm::vec3{place * glm::vec4{v.position, 1.0f}};
    v.normal = glm::normalize(normals * v.normal);
  }
}

// Adds a flat polygon with corners of its own, so that its edges stay sharp. The corners must go
// round the outline in order, in either direction.
void face(Mesh& mesh, const std::vector<glm::vec3>& corners, glm::vec3 inside, glm::vec3 color) {
  glm::vec3 center{0.0f};
  glm::vec3 normal{0.0f};  // Newell's method: robust for any planar polygon
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::vec3 a = corners[i];
    const glm::vec3 b = corners[(i + 1) % corners.size()];
    center += a;
    normal += glm::vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  center /= static_cast<float>(corners.size());
  // The length is twice the polygon's area, 2 for a unit square. An empty list also ends here,
  // before its meaningless center is used.
  if (glm::length(normal) < 1e-9f) return;  // degenerate: nothing to see
  normal = glm::normalize(normal);
  // Inside must lie off the polygon's plane; on it, the order of the corners would decide which
  // way the face looks.
  if (glm::dot(normal, center - inside) < 0.0f) normal = -normal;
  const std::uint32_t first = add(mesh, corners[0], normal, color);
  for (std::size_t i = 1; i < corners.size(); ++i) add(mesh, corners[i], normal, color);
  // A fan from the first corner, so four corners give 0-1-2 and 0-2-3. It fills convex outlines;
  // others have to be split by the caller, as star does.
  for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) triangle(mesh, first, first + i, first + i + 1);
}

void box(Mesh& mesh, glm::vec3 center, glm::vec3 size, glm::vec3 color, unsigned faces) {
  const glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      // Two bits an axis, negative side first: -x is bit 0, +x bit 1, and so on to +z at bit 5.
      // Clearing bit 2 leaves out the underside.
      if ((faces & (1u << (2 * axis + (side > 0.0f ? 1 : 0)))) == 0) continue;
      std::vector<glm::vec3> corners;
      for (auto [su, sv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        glm::vec3 p = center;
        p[axis] += side * h[axis];
        p[u] += su * h[u];
        p[v] += sv * h[v];
        corners.push_back(p);
      }
      face(mesh, corners, center, color);
    }
  }
}

// Makes 6 main faces, 12 edge cuts and 8 corner cuts. The bevel must stay below half the shortest
// side, or the main faces turn inside out; at 0 the cuts collapse and face drops them.
void bevelBox(Mesh& mesh, glm::vec3 center, glm::vec3 size, float bevel, glm::vec3 color) {
  const glm::vec3 h = size * 0.5f;
  // Each corner of the box is cut to three points, one on each of the faces
  // that meet there.
  auto point = [&](int axis, glm::vec3 s) {
    // Full reach along axis, drawn in by the bevel along the other two. With half sizes 0.55, 0.7,
    // 0.275 and a bevel of 0.1, the x face's corner is at 0.55, 0.6, 0.175 from the center.
    glm::vec3 p = s * (h - bevel);
    p[axis] = s[axis] * h[axis];
    return center + p;
  };
  const float signs[2] = {-1.0f, 1.0f};
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (float side : signs) {
      // The main face.
      std::vector<glm::vec3> corners;
      for (auto [su, sv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        glm::vec3 s;
        s[axis] = side;
        s[u] = su;
        s[v] = sv;
        corners.push_back(point(axis, s));
      }
      face(mesh, corners, center, color);
      // The cut along the edge where this face meets the next axis's face.
      for (float sideU : signs) {
        // Pairing each axis only with the next one makes every edge once. Lo and hi are the edge's
        // two ends along the third axis.
        glm::vec3 lo, hi;
        lo[axis] = hi[axis] = side;
        lo[u] = hi[u] = sideU;
        lo[v] = -1.0f;
        hi[v] = 1.0f;
        face(mesh, {point(axis, lo), point(axis, hi), point(u, hi), point(u, lo)}, center, color);
      }
    }
  }
  for (float sx : signs)
    for (float sy : signs)
      for (float sz : signs) {
        const glm::vec3 s{sx, sy, sz};
        face(mesh, {point(0, s), point(1, s), point(2, s)}, center, color);
      }
}

// Extrudes an outline along x. A profile point holds z first and then y, and the outline should be
// convex, since its mean serves as the inside point and its sides are filled as fans.
void prism(Mesh& mesh, const std::vector<glm::vec2>& profile, float halfWidth, glm::vec3 sideColor,
           const std::vector<glm::vec3>& edgeColors) {
  glm::vec2 mid{0.0f};
  for (glm::vec2 p : profile) mid += p;
  mid /= static_cast<float>(profile.size());
  const glm::vec3 inside{0.0f, mid.y, mid.x};
  auto corner = [](glm::vec2 p, float x) { return glm::vec3{x, p.y, p.x}; };
  for (float x : {-halfWidth, halfWidth}) {
    std::vector<glm::vec3> side;
    for (glm::vec2 p : profile) side.push_back(corner(p, x));
    face(mesh, side, inside, sideColor);
  }
  for (std::size_t i = 0; i < profile.size(); ++i) {
    const glm::vec2 a = profile[i];
    const glm::vec2 b = profile[(i + 1) % profile.size()];
    // Edge i runs from point i to the next, the last one back to point 0. Edges beyond the end of
    // the list take the side's colour.
    const glm::vec3 color = i < edgeColors.size() ? edgeColors[i] : sideColor;
    face(mesh, {corner(a, -halfWidth), corner(b, -halfWidth), corner(b, halfWidth), corner(a, halfWidth)}, inside,
         color);
  }
}

void cylinder(Mesh& mesh, const glm::mat4& place, float radius, float length, int segments, glm::vec3 sideColor,
              glm::vec3 capColor) {
  const std::size_t first = mesh.vertices.size();
  const float y0 = -length * 0.5f;
  const float y1 = length * 0.5f;
  std::vector<glm::vec3> bottom, top;
  // One column more than there are segments: the last repeats the first to close the side.
  for (int i = 0; i <= segments; ++i) {
    const glm::vec3 n = onCircle(glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments));
    const std::uint32_t lo = add(mesh, n * radius + glm::vec3{0, y0, 0}, n, sideColor);
    add(mesh, n * radius + glm::vec3{0, y1, 0}, n, sideColor);
    if (i > 0) {
      // Each column adds a bottom and a top vertex, so lo - 2 and lo - 1 are the previous column's
      // pair.
      triangle(mesh, lo - 2, lo, lo + 1);
      triangle(mesh, lo - 2, lo + 1, lo - 1);
    }
    if (i < segments) {
      bottom.push_back(n * radius + glm::vec3{0, y0, 0});
      top.push_back(n * radius + glm::vec3{0, y1, 0});
    }
  }
  // The caps get their own vertices, without the repeated column, so the rim stays sharp while the
  // side is shaded round. The origin is inside only because the shape has not been moved yet.
  face(mesh, bottom, {0, 0, 0}, capColor);
  face(mesh, top, {0, 0, 0}, capColor);
  transform(mesh, first, place);
}

// The base lies at y = 0 and the tip at height, so place sets the middle of the base, not of the
// cone.
void cone(Mesh& mesh, const glm::mat4& place, float radius, float height, int segments, glm::vec3 color,
          ConeBase closed) {
  const std::size_t first = mesh.vertices.size();
  std::vector<glm::vec3> base;
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  auto slope = [&](float angle) {
    const glm::vec3 out = onCircle(angle);
    // Square to the slant, which goes in by radius while it rises by height. A radius of 0.3 and a
    // height of 0.7 give 0.7 outward to 0.3 up.
    return glm::normalize(glm::vec3{out.x * height, radius, out.z * height});
  };
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * static_cast<float>(i);
    const float a1 = a0 + step;
    const std::uint32_t v0 = add(mesh, onCircle(a0) * radius, slope(a0), color);
    const std::uint32_t v1 = add(mesh, onCircle(a1) * radius, slope(a1), color);
    // The tip has no single normal, so each segment has its own tip vertex, with the normal of its
    // middle.
    const std::uint32_t tip = add(mesh, {0, height, 0}, slope((a0 + a1) * 0.5f), color);
    triangle(mesh, v0, v1, tip);
    base.push_back(onCircle(a0) * radius);
  }
  if (closed == ConeBase::Closed) face(mesh, base, {0, height * 0.5f, 0}, color);
  transform(mesh, first, place);
}

// The ring lies in the xy plane, starts at +x and turns towards +y. An arc short of 360 degrees
// leaves the tube's ends open.
void torus(Mesh& mesh, const glm::mat4& place, float ringRadius, float tubeRadius, float arcDegrees, int ringSegments,
           int tubeSegments, glm::vec3 color) {
  const std::size_t first = mesh.vertices.size();
  const float arc = glm::radians(arcDegrees);
  const auto start = static_cast<std::uint32_t>(mesh.vertices.size());
  // Vertices in one loop round the tube, the first repeated at the end; adding this to an index
  // steps to the same spot on the next loop.
  const auto ring = static_cast<std::uint32_t>(tubeSegments + 1);
  for (int i = 0; i <= ringSegments; ++i) {
    const float u = arc * static_cast<float>(i) / static_cast<float>(ringSegments);
    const glm::vec3 out{std::cos(u), std::sin(u), 0.0f};
    for (int j = 0; j <= tubeSegments; ++j) {
      const float v = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(tubeSegments);
      const glm::vec3 n = out * std::cos(v) + glm::vec3{0, 0, 1} * std::sin(v);
      add(mesh, out * ringRadius + n * tubeRadius, n, color);
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(ringSegments); ++i)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(tubeSegments); ++j) {
      const std::uint32_t a = start + i * ring + j;
      triangle(mesh, a, a + ring, a + ring + 1);
      triangle(mesh, a, a + ring + 1, a + 1);
    }
  transform(mesh, first, place);
}

void sphere(Mesh& mesh, const glm::mat4& place, float radius, int segments, glm::vec3 color) {
  const std::size_t first = mesh.vertices.size();
  const auto start = static_cast<std::uint32_t>(mesh.vertices.size());
  // Fewer than 4 segments give at most one ring, and then no triangles at all.
  const int rings = segments / 2;
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i <= rings; ++i) {
    const float lat = glm::pi<float>() * (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);
    for (int j = 0; j <= segments; ++j) {
      const glm::vec3 around = onCircle(glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments));
      const glm::vec3 n{around.x * std::cos(lat), std::sin(lat), around.z * std::cos(lat)};
      add(mesh, n * radius, n, color);
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rings); ++i)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
      const std::uint32_t a = start + i * row + j;
      // At a pole a whole row falls on one point, so the triangle with two corners in that row is
      // skipped. With 8 segments, 4 rings give 48 triangles.
      if (i > 0) triangle(mesh, a, a + 1, a + row);  // no slivers at the poles
      if (i + 1 < static_cast<std::uint32_t>(rings)) triangle(mesh, a + 1, a + row + 1, a + row);
    }
  transform(mesh, first, place);
}

void floorQuad(Mesh& mesh, glm::vec2 minXZ, glm::vec2 maxXZ, float y, glm::vec3 color) {
  // The inside point is one unit below, so the quad faces up.
  face(mesh, {{minXZ.x, y, minXZ.y}, {maxXZ.x, y, minXZ.y}, {maxXZ.x, y, maxXZ.y}, {minXZ.x, y, maxXZ.y}},
       {0.5f * (minXZ.x + maxXZ.x), y - 1.0f, 0.5f * (minXZ.y + maxXZ.y)}, color);
}

// Returns the new part for the caller to set its motion, glow and gloss. Use the reference before
// adding another part.
ModelPart& addPart(Model& model, Mesh mesh) {
  ModelPart& part = model.parts.emplace_back();
  part.mesh = std::move(mesh);
  return part;
}

PartMotion spinAndHover(float degreesPerSecond, float height, float perSecond) {
  PartMotion m = hover(height, perSecond);
  m.spinDegreesPerSecond = degreesPerSecond;
  return m;
}

PartMotion hover(float height, float perSecond, float phase) {
  // Fields not set here or in flicker keep PartMotion's defaults, so callers can add to the
  // result, as the rocket's exhaust does.
  PartMotion m;
  m.hoverHeight = height;
  m.hoverPerSecond = perSecond;
  m.phase = phase;
  return m;
}

PartMotion flicker(float amount, float perSecond, glm::vec3 pivot, glm::vec3 axis, float phase) {
  PartMotion m;
  m.flicker = amount;
  m.flickerPerSecond = perSecond;
  m.flickerAxis = axis;
  m.pivot = pivot;
  m.phase = phase;
  return m;
}

}  // namespace hh::shapes
