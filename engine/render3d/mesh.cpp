/*
 * Builds vertex and index lists for solids, flat grids, extruded outlines and walls along a path.
 * Each builder fills a fresh Mesh, mostly through small helpers that append a quad or cut a
 * polygon into triangles, and returns it as a shared pointer to const. Where two faces meet at a
 * hard edge the corner is stored once for each face, because a vertex carries a single normal. The
 * view's culling reads those normals and not the index order, so they must point outward.
 */
#include "engine/render3d/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, glm::vec2 ua = {0, 0},
             glm::vec2 ub = {1, 0}, glm::vec2 uc = {1, 1}, glm::vec2 ud = {0, 1}) {
  const int base = static_cast<int>(m.vertices.size());
  m.vertices.push_back({a, n, ua});
  m.vertices.push_back({b, n, ub});
  m.vertices.push_back({c, n, uc});
  m.vertices.push_back({d, n, ud});
  for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

// Shoelace sum, positive when the points run counter-clockwise with x to the right and z up. The
// unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1; reversed it returns −1.
float signedArea(const std::vector<glm::vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Ear clipping of a simple polygon given counter-clockwise in (x, z).
std::vector<int> triangulate(const std::vector<glm::vec2>& p) {
  // idx holds the corners not yet cut off, in outline order. A complete run gives n − 2 triangles:
  // a square first loses corner 0 as {3, 0, 1}, then the remaining {1, 2, 3} finishes it.
  std::vector<int> idx(p.size());
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
  std::vector<int> out;
  int guard = 0;
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const glm::vec2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)], c = p[static_cast<size_t>(ic)];
      // Straight corners are passed over as well, since their triangle would have no area. They
      // stay in idx and can still serve as neighbours of another ear.
      if (cross2(b - a, c - b) <= 1e-7f) continue;  // reflex
      bool inside = false;
      for (int k : idx) {
        if (k == ia || k == ib || k == ic) continue;
        const glm::vec2 q = p[static_cast<size_t>(k)];
        // The borders count as inside, so a corner that merely touches the candidate triangle
        // blocks it too.
        if (cross2(b - a, q - a) >= 0 && cross2(c - b, q - b) >= 0 && cross2(a - c, q - c) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: what is left stays open
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace

MeshPtr Mesh::box(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  // Each face seen from outside: corners bottom-left, bottom-right, top-right, top-left.
  addQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});  // front (−z)
  addQuad(*m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});       // back
  addQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});  // left
  addQuad(*m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});       // right
  addQuad(*m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});       // top
  addQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});  // bottom
  return m;
}

MeshPtr Mesh::cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  const float hy = height * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    // The unit direction from the axis is the normal and, times the radius, the position.
    // Neighbouring strips repeat the same normal at their common edge, which makes the shading run
    // smoothly round.
    const glm::vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    const int base = static_cast<int>(m->vertices.size());
    // Strips do not share vertices, so the last one can end at u = 1 instead of running back to 0
    // across the whole picture.
    const float u0 = static_cast<float>(i) / static_cast<float>(segments),
                u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    m->vertices.push_back({n0 * radius + glm::vec3(0, -hy, 0), n0, {u0, 0}});
    m->vertices.push_back({n1 * radius + glm::vec3(0, -hy, 0), n1, {u1, 0}});
    m->vertices.push_back({n1 * radius + glm::vec3(0, hy, 0), n1, {u1, 1}});
    m->vertices.push_back({n0 * radius + glm::vec3(0, hy, 0), n0, {u0, 1}});
    for (int k : {0, 2, 1, 0, 3, 2}) m->triangles.push_back(base + k);
  }
  // Caps as fans.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? hy : -hy;
    const glm::vec3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
    const int centre = static_cast<int>(m->vertices.size());
    m->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    // One rim point more than there are segments: the last repeats the first, so centre + 2 + i
    // stays within this cap's vertices without wrapping round.
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      m->vertices.push_back(
          {{std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}});
    }
    for (int i = 0; i < segments; ++i) {
      if (cap == 0) {
        m->triangles.insert(m->triangles.end(), {centre, centre + 2 + i, centre + 1 + i});
      } else {
        m->triangles.insert(m->triangles.end(), {centre, centre + 1 + i, centre + 2 + i});
      }
    }
  }
  return m;
}

MeshPtr Mesh::sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  // With a single ring the two pole tests below would skip every triangle, so two is the least.
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 top .. pi bottom
    for (int s = 0; s <= segments; ++s) {
      const float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      m->vertices.push_back(
          {n * radius,
           n,
           {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)}});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      // In the top row a and b both sit on the pole, and in the bottom row c and d do, so the
      // triangle without area is left out there. With 8 rings and 14 segments that leaves 2 × 14 ×
      // 7 = 196 triangles.
      if (r > 0) m->triangles.insert(m->triangles.end(), {a, b, c});
      if (r < rings - 1) m->triangles.insert(m->triangles.end(), {b, d, c});
    }
  }
  return m;
}

MeshPtr Mesh::quad(glm::vec2 size, int cellsX, int cellsY) {
  auto m = std::make_shared<Mesh>();
  cellsX = std::max(1, cellsX);
  cellsY = std::max(1, cellsY);
  for (int y = 0; y <= cellsY; ++y) {
    for (int x = 0; x <= cellsX; ++x) {
      const glm::vec2 uv{static_cast<float>(x) / static_cast<float>(cellsX), static_cast<float>(y) / static_cast<float>(cellsY)};
      m->vertices.push_back({{(uv.x - 0.5f) * size.x, (uv.y - 0.5f) * size.y, 0}, {0, 0, -1}, uv});
    }
  }
  const int row = cellsX + 1;
  for (int y = 0; y < cellsY; ++y) {
    for (int x = 0; x < cellsX; ++x) {
      // The cell's corner with the lowest x and y; the corner above it comes row vertices later. A
      // single cell has row = 2 and gives 0, 1, 3 and 0, 3, 2.
      const int a = y * row + x;
      m->triangles.insert(m->triangles.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
    }
  }
  return m;
}

MeshPtr Mesh::plane(glm::vec2 size, int cellsX, int cellsZ) {
  auto m = std::make_shared<Mesh>();
  cellsX = std::max(1, cellsX);
  cellsZ = std::max(1, cellsZ);
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      const glm::vec2 uv{static_cast<float>(x) / static_cast<float>(cellsX), static_cast<float>(z) / static_cast<float>(cellsZ)};
      m->vertices.push_back({{(uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y}, {0, 1, 0}, uv});
    }
  }
  const int row = cellsX + 1;
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      const int a = z * row + x;
      m->triangles.insert(m->triangles.end(), {a, a + row + 1, a + 1, a, a + row, a + row + 1});
    }
  }
  return m;
}

MeshPtr Mesh::extrude(const std::vector<glm::vec2>& outlineIn, float height) {
  auto m = std::make_shared<Mesh>();
  if (outlineIn.size() < 3) return m;
  std::vector<glm::vec2> outline = outlineIn;
  // triangulate and the side normals both rely on a counter-clockwise outline, so a clockwise one
  // is turned round in the copy.
  if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  // Top.
  glm::vec2 lo = outline[0], hi = outline[0];
  for (glm::vec2 p : outline) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The picture stretches over the outline's bounding box: in a 4 by 2 box starting at (0, 0), the
  // point (2, 2) gets (0.5, 1). The small minimum avoids dividing by zero when the box has no
  // width or depth.
  const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
  const int base = static_cast<int>(m->vertices.size());
  for (glm::vec2 p : outline) m->vertices.push_back({{p.x, height, p.y}, {0, 1, 0}, (p - lo) / span});
  const std::vector<int> cap = triangulate(outline);
  for (int i : cap) m->triangles.push_back(base + i);
  // Bottom: the same triangles wound the other way, facing down.
  const int bottom = static_cast<int>(m->vertices.size());
  for (glm::vec2 p : outline) m->vertices.push_back({{p.x, 0, p.y}, {0, -1, 0}, (p - lo) / span});
  for (size_t t = 0; t + 2 < cap.size(); t += 3) {
    m->triangles.push_back(bottom + cap[t]);
    m->triangles.push_back(bottom + cap[t + 2]);
    m->triangles.push_back(bottom + cap[t + 1]);
  }
  // Sides, each edge facing out (the outline runs counter-clockwise in x–z).
  for (size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    const glm::vec2 e = b - a;
    const float len = glm::length(e);
    if (len < 1e-6f) continue;
    // The edge turned a quarter to its outer side: an edge along +x gives (0, 0, −1), as the
    // polygon then lies towards +z.
    const glm::vec3 n{e.y / len, 0, -e.x / len};
    addQuad(*m, {a.x, 0, a.y}, {b.x, 0, b.y}, {b.x, height, b.y}, {a.x, height, a.y}, n);
  }
  return m;
}

MeshPtr Mesh::wall(const std::vector<glm::vec2>& pointsIn, float thickness, float height, float piece) {
  auto m = std::make_shared<Mesh>();
  // Long stretches cut into pieces.
  std::vector<glm::vec2> points;
  for (size_t i = 0; i < pointsIn.size(); ++i) {
    if (i == 0) {
      points.push_back(pointsIn[0]);
      continue;
    }
    const glm::vec2 a = pointsIn[i - 1], b = pointsIn[i];
    const float len = glm::length(b - a);
    // Normalising a step of no length would give NaN further down, so repeated points are dropped
    // before directions are taken.
    if (len < 1e-6f) continue;
    // A stretch of 2.5 with piece 1 gets 3 cuts of about 0.83 each. The floor of 0.05 bounds the
    // count and keeps a zero or negative piece out of the division.
    const int cuts = std::max(1, static_cast<int>(std::ceil(len / std::max(0.05f, piece))));
    for (int k = 1; k <= cuts; ++k) points.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(cuts)));
  }
  if (points.size() < 2) return m;
  const float h = thickness * 0.5f;
  // The two sides' points, mitred at the corners.
  std::vector<glm::vec2> left, right;
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 dPrev = i > 0 ? glm::normalize(points[i] - points[i - 1]) : glm::normalize(points[1] - points[0]);
    const glm::vec2 dNext = i + 1 < points.size() ? glm::normalize(points[i + 1] - points[i]) : dPrev;
    const glm::vec2 nPrev{-dPrev.y, dPrev.x}, nNext{-dNext.y, dNext.x};
    glm::vec2 miter = nPrev + nNext;
    const float ml = glm::length(miter);
    miter = ml > 1e-4f ? miter / ml : nPrev;
    // The dot product is the cosine of half the turn, and its inverse keeps the wall at full
    // thickness round a corner: 0.707 at a right angle gives 1.41. The limit of 3 stops a sharp
    // turn from growing a long spike. A path that doubles straight back took nPrev above and gets
    // 1.
    const float scale = std::min(3.0f, 1.0f / std::max(0.2f, glm::dot(miter, nPrev)));
    left.push_back(points[i] + miter * h * scale);
    right.push_back(points[i] - miter * h * scale);
  }
  auto v3 = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
  // left and right hold one entry for each point, so neighbouring pieces share their corner
  // positions and meet without a gap. A piece gets two sides and a top, but no underside.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec2 d = glm::normalize(points[i + 1] - points[i]);
    const glm::vec3 nl{-d.y, 0, d.x};
    // The left side faces +normal, the right side −normal, the top +y.
    addQuad(*m, v3(left[i + 1], 0), v3(left[i], 0), v3(left[i], height), v3(left[i + 1], height), nl);
    addQuad(*m, v3(right[i], 0), v3(right[i + 1], 0), v3(right[i + 1], height), v3(right[i], height), -nl);
    addQuad(*m, v3(left[i], height), v3(right[i], height), v3(right[i + 1], height), v3(left[i + 1], height), {0, 1, 0});
  }
  const glm::vec2 d0 = glm::normalize(points[1] - points[0]);
  const glm::vec2 d1 = glm::normalize(points.back() - points[points.size() - 2]);
  addQuad(*m, v3(left[0], 0), v3(right[0], 0), v3(right[0], height), v3(left[0], height), {-d0.x, 0, -d0.y});
  addQuad(*m, v3(right.back(), 0), v3(left.back(), 0), v3(left.back(), height), v3(right.back(), height), {d1.x, 0, d1.y});
  return m;
}

std::vector<glm::vec2> arcPoints(glm::vec2 centre, float radius, float fromDegrees, float toDegrees, int count) {
  std::vector<glm::vec2> out;
  // At least two, because count − 1 is the divisor. From 0 to 90 with 3 points gives 0, 45 and 90
  // degrees; an end angle below the start runs the arc the other way.
  count = std::max(2, count);
  for (int i = 0; i < count; ++i) {
    const float a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(count - 1));
    out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radius);
  }
  return out;
}

}  // namespace engine
