/*
 * Cuts a triangle recursively in two across its longest side and appends the finished pieces,
 * depth first, to the caller's vector, which is never cleared.
 */
#include "engine/render/triangle_split.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMaxSide = 192.0f;
// Each level at most doubles the pieces, so one triangle yields no more than 4096, or 12288
// vertices.
constexpr int kMaxDepth = 12;

void split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, std::vector<SDL_Vertex>& out) {
  auto len2 = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    const float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
    return dx * dx + dy * dy;
  };
  const float ab = len2(a, b), bc = len2(b, c), ca = len2(c, a);
  const float longest = std::max({ab, bc, ca});
  // Lengths stay squared to avoid roots: a side of 200 gives 40000, above 36864, and is cut into
  // two of 100.
  if (depth >= kMaxDepth || longest <= kMaxSide * kMaxSide) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    return;
  }
  // The longest side is halved.
  auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    SDL_Vertex m = p;
    m.position = {(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2};
    m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2};
    return m;
  };
  // Exact comparison works because `longest` is a copy of one of the three; both halves keep the
  // corners' winding.
  if (longest == ab) {
    const SDL_Vertex m = mid(a, b);
    split(a, m, c, depth + 1, out);
    split(m, b, c, depth + 1, out);
  } else if (longest == bc) {
    const SDL_Vertex m = mid(b, c);
    split(a, b, m, depth + 1, out);
    split(a, m, c, depth + 1, out);
  } else {
    const SDL_Vertex m = mid(c, a);
    split(a, b, m, depth + 1, out);
    split(m, b, c, depth + 1, out);
  }
}
}  // namespace

void appendSplitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out) {
  split(a, b, c, 0, out);
}

}  // namespace engine
