#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// More separate parts than this are drawn as the one rectangle around them all.
constexpr size_t kMaxParts = 8;
// Two parts closer than this many pixels are drawn as one.
constexpr int kNear = 8;

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect around(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

int64_t area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

bool near(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w + kNear && b.x < a.x + a.w + kNear && a.y < b.y + b.h + kNear && b.y < a.y + a.h + kNear;
}

// Joins parts that touch, overlap or cost little more joined than apart, so
// that no pixel is drawn twice and the list stays short.
void merge(std::vector<SDL_Rect>& parts) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < parts.size() && !joined; ++i) {
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const SDL_Rect both = around(parts[i], parts[j]);
        if (near(parts[i], parts[j]) || area(both) <= area(parts[i]) + area(parts[j]) + 64 * 64) {
          parts[i] = both;
          parts.erase(parts.begin() + static_cast<long>(j));
          joined = true;
          break;
        }
      }
    }
  }
  if (parts.size() > kMaxParts) {
    SDL_Rect all = parts.front();
    for (const SDL_Rect& r : parts) all = around(all, r);
    parts.assign(1, all);
  }
}

// The screen rectangle (SDL pixels) that points (y up) can touch.
class Extent {
 public:
  void add(glm::vec2 p) {
    x0_ = std::min(x0_, p.x);
    x1_ = std::max(x1_, p.x);
    y0_ = std::min(y0_, p.y);
    y1_ = std::max(y1_, p.y);
  }
  SDL_Rect on(int width, int height) const {
    if (x0_ > x1_ || !std::isfinite(x0_) || !std::isfinite(x1_) || !std::isfinite(y0_) || !std::isfinite(y1_)) {
      return {0, 0, 0, 0};
    }
    // y up to y down; a pixel more on each side for rounded edges and smoothing.
    const float h = static_cast<float>(height);
    const int left = std::max(0, static_cast<int>(std::floor(std::max(x0_, -1.0f))) - 1);
    const int right = std::min(width, static_cast<int>(std::ceil(std::min(x1_, static_cast<float>(width) + 1.0f))) + 1);
    const int top = std::max(0, static_cast<int>(std::floor(std::max(h - y1_, -1.0f))) - 1);
    const int bottom = std::min(height, static_cast<int>(std::ceil(std::min(h - y0_, h + 1.0f))) + 1);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }

 private:
  float x0_ = std::numeric_limits<float>::max(), y0_ = x0_, x1_ = -x0_, y1_ = -x0_;
};

// Shaded triangles of the same picture, as many in both frames, where only
// some triangles differ (a light that blinks, a piece that moves): only those
// triangles' places changed, gathered into a few rectangles.
bool addChangedTriangles(const DrawCommand& shown, const DrawCommand& next, int width, int height,
                         std::vector<SDL_Rect>& parts) {
  if (shown.kind != DrawCommand::Kind::ShadedTriangles || next.kind != DrawCommand::Kind::ShadedTriangles ||
      shown.textureId != next.textureId || shown.textureVersion != next.textureVersion || shown.opaque != next.opaque ||
      shown.colour != next.colour || shown.shadedVertices.size() != next.shadedVertices.size()) {
    return false;
  }
  std::vector<SDL_Rect> local;
  auto add = [&](const SDL_Rect& r) {
    if (empty(r)) return;
    size_t best = local.size();
    int64_t growth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < local.size(); ++i) {
      const int64_t g = area(around(local[i], r)) - area(local[i]);
      if (near(local[i], r)) {
        best = i;
        break;
      }
      if (g < growth) growth = g, best = i;
    }
    if (best < local.size() && (near(local[best], r) || local.size() >= kMaxParts)) {
      local[best] = around(local[best], r);
    } else {
      local.push_back(r);
    }
  };
  const auto& a = shown.shadedVertices;
  const auto& b = next.shadedVertices;
  for (size_t t = 0; t + 2 < a.size(); t += 3) {
    if (a[t] == b[t] && a[t + 1] == b[t + 1] && a[t + 2] == b[t + 2]) continue;
    for (const auto* v : {&a, &b}) {
      Extent e;
      for (size_t k = 0; k < 3; ++k) e.add((*v)[t + k].position);
      add(e.on(width, height));
    }
  }
  parts.insert(parts.end(), local.begin(), local.end());
  return true;
}

// The same quad over a picture whose pixels changed only in an area since
// (a painting's strokes): only that area's place on the screen changed.
bool addChangedPictureArea(const DrawCommand& shown, const DrawCommand& next, int width, int height,
                           std::vector<SDL_Rect>& parts) {
  if (shown.kind != DrawCommand::Kind::Quad || next.kind != DrawCommand::Kind::Quad || !next.texture ||
      shown.textureId != next.textureId || shown.colour != next.colour || shown.uvMin != next.uvMin ||
      shown.uvMax != next.uvMax || !std::equal(shown.corners, shown.corners + 4, next.corners)) {
    return false;
  }
  const glm::vec2* c = next.corners;
  const glm::vec2 across = c[1] - c[0], up = c[3] - c[0];
  const glm::vec2 uvSpan = next.uvMax - next.uvMin;
  if (glm::length(c[0] + across + up - c[2]) > 0.05f || std::abs(uvSpan.x) < 1e-6f || std::abs(uvSpan.y) < 1e-6f) {
    return false;  // not a parallelogram: its picture is not laid on it evenly
  }
  SDL_Rect rows;
  if (!next.texture->changedSince(shown.textureVersion, rows)) return false;
  if (SDL_RectEmpty(&rows)) return true;
  const float tw = static_cast<float>(next.texture->width()), th = static_cast<float>(next.texture->height());
  // A pixel more of the picture each way for smoothing between its pixels.
  const float u0 = static_cast<float>(rows.x - 1) / tw, u1 = static_cast<float>(rows.x + rows.w + 1) / tw;
  const float v0 = 1.0f - static_cast<float>(rows.y + rows.h + 1) / th, v1 = 1.0f - static_cast<float>(rows.y - 1) / th;
  Extent e;
  for (float u : {u0, u1}) {
    for (float v : {v0, v1}) {
      e.add(c[0] + across * ((u - next.uvMin.x) / uvSpan.x) + up * ((v - next.uvMin.y) / uvSpan.y));
    }
  }
  SDL_Rect r = e.on(width, height);
  SDL_Rect cut;
  if (SDL_IntersectRect(&r, &next.bounds, &cut)) parts.push_back(cut);
  return true;
}

}  // namespace

bool DrawCommand::samePicture(const DrawCommand& o) const {
  if (kind != o.kind || colour != o.colour || textureId != o.textureId || textureVersion != o.textureVersion ||
      bounds.x != o.bounds.x || bounds.y != o.bounds.y || bounds.w != o.bounds.w || bounds.h != o.bounds.h) {
    return false;
  }
  switch (kind) {
    case Kind::Clear:
      return true;
    case Kind::Triangles:
      return vertices == o.vertices && indices == o.indices;
    case Kind::ColoredTriangles:
      return colouredVertices == o.colouredVertices && indices == o.indices;
    case Kind::ShadedTriangles:
      return shadedVertices == o.shadedVertices && opaque == o.opaque;
    case Kind::Quad:
      return std::equal(corners, corners + 4, o.corners) && uvMin == o.uvMin && uvMax == o.uvMax;
  }
  return false;
}

void DrawCommand::computeBounds(int width, int height) {
  if (kind == Kind::Clear) {
    bounds = {0, 0, width, height};
    return;
  }
  Extent e;
  if (kind == Kind::Quad) {
    for (const glm::vec2& c : corners) e.add(c);
  } else if (kind == Kind::Triangles) {
    for (const Vertex& v : vertices) e.add(v.position);
  } else if (kind == Kind::ColoredTriangles) {
    for (const ColoredVertex& v : colouredVertices) e.add(v.position);
  } else {
    for (const ShadedVertex& v : shadedVertices) e.add(v.position);
  }
  bounds = e.on(width, height);
}

DrawCommand& DrawList::add(DrawCommand::Kind kind, Texture* texture, glm::vec4 colour) {
  if (used_ == commands_.size()) commands_.emplace_back();
  DrawCommand& c = commands_[used_++];
  c.kind = kind;
  c.colour = colour;
  c.texture = texture;
  c.holder = texture ? texture->weak_from_this().lock() : nullptr;
  c.textureId = texture ? texture->id() : 0;
  c.textureVersion = texture ? texture->version() : 0;
  c.vertices.clear();
  c.colouredVertices.clear();
  c.shadedVertices.clear();
  c.indices.clear();
  return c;
}

void DrawList::releasePictures() {
  for (size_t i = 0; i < used_; ++i) {
    commands_[i].holder.reset();
    commands_[i].texture = nullptr;
  }
}

std::vector<SDL_Rect> DrawList::changes(const DrawList& shown, const DrawList& next, int width, int height) {
  std::vector<SDL_Rect> parts;
  auto changed = [&](const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Clear) {
      parts.assign(1, {0, 0, width, height});
      return false;  // the whole screen: nothing more to look at
    }
    if (!empty(c.bounds)) parts.push_back(c.bounds);
    return true;
  };
  const size_t a = shown.size(), b = next.size();
  if (a == b) {
    // The same number of things: compare them one by one (things moved or changed).
    for (size_t i = 0; i < a; ++i) {
      if (shown[i].samePicture(next[i])) continue;
      if (addChangedTriangles(shown[i], next[i], width, height, parts)) continue;
      if (addChangedPictureArea(shown[i], next[i], width, height, parts)) continue;
      if (!changed(shown[i]) || !changed(next[i])) return parts;
    }
  } else {
    // Things came or went: what lies between the common start and the common end changed.
    size_t head = 0;
    while (head < a && head < b && shown[head].samePicture(next[head])) ++head;
    size_t tail = 0;
    while (tail < a - head && tail < b - head && shown[a - 1 - tail].samePicture(next[b - 1 - tail])) ++tail;
    for (size_t i = head; i < a - tail; ++i) {
      if (!changed(shown[i])) return parts;
    }
    for (size_t i = head; i < b - tail; ++i) {
      if (!changed(next[i])) return parts;
    }
  }
  merge(parts);
  return parts;
}

}  // namespace engine
