#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {

// More separate parts than this are drawn as the one rectangle around them all.
constexpr size_t kMaxParts = 8;
// Two parts closer than this many pixels are drawn as one.
constexpr int kNear = 8;
// At most this many parts when large triangles are counted band by band
// (each part costs a few microseconds of its own to draw).
constexpr size_t kMaxBandParts = 96;

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect around(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Widened to 64 bits before multiplying, so large rectangles cannot overflow.
int64_t area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

bool near(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w + kNear && b.x < a.x + a.w + kNear && a.y < b.y + b.h + kNear && b.y < a.y + a.h + kNear;
}

// Joins parts that touch, overlap or cost little more joined than apart, so
// that no pixel is drawn twice and the list stays short.
void merge(std::vector<SDL_Rect>& parts) {
  // A joined rectangle has grown and may now reach parts already passed, so the search starts
  // again after each join. It ends because every join removes one part.
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < parts.size() && !joined; ++i) {
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const SDL_Rect both = around(parts[i], parts[j]);
        // Up to 4096 wasted pixels are accepted to save a part: two 10x10 squares 40 pixels apart
        // join as 60x10, since 600 <= 200 + 4096.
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

// Screen rectangles gathered into a few: a rectangle near one already kept
// joins it; past kMaxParts each joins the one it grows least.
class Gathered {
 public:
  void add(const SDL_Rect& r) {
    if (empty(r)) return;
    size_t best = parts_.size();
    int64_t growth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < parts_.size(); ++i) {
      if (near(parts_[i], r)) {
        best = i;
        break;
      }
      const int64_t g = area(around(parts_[i], r)) - area(parts_[i]);
      if (g < growth) growth = g, best = i;
    }
    if (best < parts_.size() && (near(parts_[best], r) || parts_.size() >= kMaxParts)) {
      parts_[best] = around(parts_[best], r);
    } else {
      parts_.push_back(r);
    }
  }
  const std::vector<SDL_Rect>& parts() const { return parts_; }

 private:
  std::vector<SDL_Rect> parts_;
};

// The changed places of large triangles, band of rows by band of rows: in
// each band, the x-ranges their pieces in it cover. A large slanted surface
// (a belt seen in perspective, a drum's turning face) then costs its own
// pixels and a sliver along its edges rather than its bounding box; the few
// dozen parts that makes cost less to draw than the box's corners.
class Bands {
 public:
  Bands(int width, int height)
      : width_(width), height_(height), band_(std::max(32, height / 24)),
        ranges_(static_cast<size_t>((std::max(height, 0) + band_ - 1) / band_)) {}

  // A triangle's positions (y up), a pixel of margin all round.
  void addTriangle(const ShadedVertex* v) {
    hasTriangles_ = true;
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(v[k].position.x) || !std::isfinite(v[k].position.y)) return;  // never drawn
      x[k] = std::clamp(static_cast<double>(v[k].position.x), -2.0, width_ + 2.0);
      y[k] = std::clamp(height_ - static_cast<double>(v[k].position.y), -2.0, height_ + 2.0);
    }
    const double top = std::min({y[0], y[1], y[2]}) - 1, bottom = std::max({y[0], y[1], y[2]}) + 1;
    const int first = std::max(0, static_cast<int>(std::floor(top / band_)));
    const int last = std::min(static_cast<int>(ranges_.size()) - 1, static_cast<int>(std::floor(bottom / band_)));
    for (int b = first; b <= last; ++b) {
      // The piece within the band's rows, a row more each way.
      const double s0 = b * band_ - 1.0, s1 = (b + 1) * band_ + 1.0;
      double lo = std::numeric_limits<double>::max(), hi = -lo;
      auto take = [&](double at) {
        lo = std::min(lo, at);
        hi = std::max(hi, at);
      };
      for (int k = 0; k < 3; ++k) {
        if (y[k] >= s0 && y[k] <= s1) take(x[k]);
        const int n = (k + 1) % 3;
        for (double s : {s0, s1}) {
          if ((y[k] - s) * (y[n] - s) < 0) take(x[k] + (s - y[k]) / (y[n] - y[k]) * (x[n] - x[k]));
        }
      }
      if (lo > hi) continue;
      addRange(b, static_cast<int>(std::floor(lo)) - 1, static_cast<int>(std::ceil(hi)) + 1);
    }
  }

  bool hasTriangles() const { return hasTriangles_; }

  void addRect(const SDL_Rect& r) {
    if (empty(r)) return;
    const int last = std::min(static_cast<int>(ranges_.size()) - 1, (r.y + r.h - 1) / band_);
    for (int b = std::max(0, r.y / band_); b <= last; ++b) addRange(b, r.x, r.x + r.w);
  }

  // The bands' ranges as rectangles that do not overlap; a range the band
  // below repeats exactly is one rectangle with it.
  std::vector<SDL_Rect> parts() const {
    std::vector<SDL_Rect> out;
    std::vector<size_t> open, still;  // rectangles of `out` the last band ended
    for (size_t b = 0; b < ranges_.size(); ++b) {
      const int y0 = static_cast<int>(b) * band_, y1 = std::min(height_, y0 + band_);
      still.clear();
      for (const auto& range : ranges_[b]) {
        const int x0 = range.first, x1 = range.second;
        auto same = std::find_if(open.begin(), open.end(), [&](size_t i) { return out[i].x == x0 && out[i].x + out[i].w == x1; });
        if (same != open.end()) {
          out[*same].h = y1 - out[*same].y;
          still.push_back(*same);
        } else {
          out.push_back({x0, y0, x1 - x0, y1 - y0});
          still.push_back(out.size() - 1);
        }
      }
      open.swap(still);
    }
    return out;
  }

 private:
  // Joins ranges that overlap or nearly touch, so that each band's stay apart.
  void addRange(int band, int x0, int x1) {
    x0 = std::max(0, x0);
    x1 = std::min(width_, x1);
    if (x1 <= x0) return;
    auto& list = ranges_[static_cast<size_t>(band)];
    std::vector<std::pair<int, int>> kept;
    for (const auto& r : list) {
      if (r.first <= x1 + kNear && x0 <= r.second + kNear) {
        x0 = std::min(x0, r.first);
        x1 = std::max(x1, r.second);
      } else {
        kept.push_back(r);
      }
    }
    kept.insert(std::lower_bound(kept.begin(), kept.end(), std::pair{x0, x1}), {x0, x1});
    list.swap(kept);
  }

  int width_, height_, band_;
  std::vector<std::vector<std::pair<int, int>>> ranges_;  // by band, in order of x
  bool hasTriangles_ = false;
};

// Triangles at least this large (their bounding box, pixels) have their
// places counted band by band.
constexpr int64_t kLargeTriangle = 96 * 96;

// One thing a frame draws, for matching two frames: a triangle of a call of
// shaded triangles (the 3D view batches a whole scene's triangles of one
// picture into a call), or a whole call of another kind.
struct Drawn {
  uint32_t command;
  int32_t triangle;  // the first of its three vertices; −1: the whole command
  uint64_t key;      // equal things have equal keys
};

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t mixBytes(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; size >= 8; size -= 8, p += 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = mix(h, v);
  }
  for (; size > 0; --size, ++p) h = mix(h, *p);
  return h;
}

uint64_t pictureKey(const DrawCommand& c) {
  uint64_t h = mix(static_cast<uint64_t>(c.kind), c.textureId);
  h = mix(h, c.textureVersion);
  h = mix(h, c.opaque ? 1u : 0u);
  return mixBytes(h, &c.colour, sizeof c.colour);
}

void listDrawn(const DrawList& list, size_t from, size_t to, std::vector<Drawn>& out) {
  out.clear();
  for (size_t i = from; i < to; ++i) {
    const DrawCommand& c = list[i];
    const uint64_t picture = pictureKey(c);
    if (c.kind == DrawCommand::Kind::ShadedTriangles) {
      for (size_t t = 0; t + 2 < c.shadedVertices.size(); t += 3) {
        out.push_back({static_cast<uint32_t>(i), static_cast<int32_t>(t),
                       mixBytes(picture, &c.shadedVertices[t], 3 * sizeof(ShadedVertex))});
      }
    } else {
      const SDL_Rect& b = c.bounds;
      const uint64_t place =
          mix(mix(mix(mix(picture, static_cast<uint64_t>(b.x)), static_cast<uint64_t>(b.y)), static_cast<uint64_t>(b.w)),
              static_cast<uint64_t>(b.h));
      out.push_back({static_cast<uint32_t>(i), -1, place});
    }
  }
}

bool sameDrawn(const DrawList& la, const Drawn& a, const DrawList& lb, const Drawn& b) {
  if (a.key != b.key || (a.triangle < 0) != (b.triangle < 0)) return false;
  const DrawCommand& ca = la[a.command];
  const DrawCommand& cb = lb[b.command];
  if (a.triangle < 0) return ca.samePicture(cb);
  if (ca.textureId != cb.textureId || ca.textureVersion != cb.textureVersion || ca.opaque != cb.opaque ||
      ca.colour != cb.colour) {
    return false;
  }
  const auto ta = static_cast<size_t>(a.triangle), tb = static_cast<size_t>(b.triangle);
  return std::equal(ca.shadedVertices.begin() + static_cast<long>(ta), ca.shadedVertices.begin() + static_cast<long>(ta + 3),
                    cb.shadedVertices.begin() + static_cast<long>(tb));
}

// The screen rectangle a drawn thing can touch.
SDL_Rect placeOf(const DrawList& list, const Drawn& d, int width, int height) {
  const DrawCommand& c = list[d.command];
  if (d.triangle < 0) return c.bounds;
  Extent e;
  for (size_t k = 0; k < 3; ++k) e.add(c.shadedVertices[static_cast<size_t>(d.triangle) + k].position);
  return e.on(width, height);
}

// A drawn thing's place: a large triangle's band by band, the rest's as a rectangle.
void addPlace(const DrawList& list, const Drawn& d, int width, int height, Gathered& changed, Bands& large) {
  const SDL_Rect place = placeOf(list, d, width, height);
  if (d.triangle >= 0 && area(place) >= kLargeTriangle) {
    large.addTriangle(&list[d.command].shadedVertices[static_cast<size_t>(d.triangle)]);
  } else {
    changed.add(place);
  }
}

// The commands shown[s0, s1) were drawn where next[n0, n1) are now. The
// things both draw, in the same order, are matched (each of next's with the
// first equal one of shown's after the last matched): outside every unmatched
// thing's place the same things cover a pixel in the same order, so its
// colour is the same. Only the places of the unmatched ones changed; a
// triangle that moved, came or went (a turning drum among still ones) costs
// its own place, whatever the 3D view's sorting did to its neighbours in the
// call. Returns false when an unmatched thing is a clear (everything changed).
bool addUnmatched(const DrawList& shown, size_t s0, size_t s1, const DrawList& next, size_t n0, size_t n1, int width, int height,
                  Gathered& changed, Bands& large) {
  std::vector<Drawn> before, after;
  listDrawn(shown, s0, s1, before);
  listDrawn(next, n0, n1, after);
  struct Candidates {
    std::vector<uint32_t> at;  // indices into `before`, increasing
    size_t first = 0;          // the earliest not yet passed
  };
  std::unordered_map<uint64_t, Candidates> byKey;
  byKey.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) byKey[before[i].key].at.push_back(static_cast<uint32_t>(i));
  std::vector<char> matched(before.size(), 0);
  int64_t last = -1;
  for (const Drawn& d : after) {
    bool found = false;
    if (auto it = byKey.find(d.key); it != byKey.end()) {
      Candidates& c = it->second;
      while (c.first < c.at.size() && static_cast<int64_t>(c.at[c.first]) <= last) ++c.first;
      if (c.first < c.at.size() && sameDrawn(shown, before[c.at[c.first]], next, d)) {
        last = c.at[c.first];
        matched[static_cast<size_t>(last)] = 1;
        ++c.first;
        found = true;
      }
    }
    if (found) continue;
    if (next[d.command].kind == DrawCommand::Kind::Clear) return false;
    addPlace(next, d, width, height, changed, large);
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (matched[i]) continue;
    if (shown[before[i].command].kind == DrawCommand::Kind::Clear) return false;
    addPlace(shown, before[i], width, height, changed, large);
  }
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
    case Kind::Clear: return true;
    case Kind::Triangles: return vertices == o.vertices && indices == o.indices;
    case Kind::ColoredTriangles: return colouredVertices == o.colouredVertices && indices == o.indices;
    case Kind::ShadedTriangles: return shadedVertices == o.shadedVertices && opaque == o.opaque;
    case Kind::Quad: return std::equal(corners, corners + 4, o.corners) && uvMin == o.uvMin && uvMax == o.uvMax;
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

// The reference holds only until the next add(), which may move the vector. Vertex and index lists
// come back empty with their storage kept; the caller must set the other fields its kind uses,
// then call computeBounds().
DrawCommand& DrawList::add(DrawCommand::Kind kind, Texture* texture, glm::vec4 colour) {
  if (used_ == commands_.size()) commands_.emplace_back();
  DrawCommand& c = commands_[used_++];
  c.kind = kind;
  c.colour = colour;
  c.texture = texture;
  // Null when no shared pointer owns the texture; the caller must then keep it alive until the
  // frame is drawn.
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
  const std::vector<SDL_Rect> everything(1, SDL_Rect{0, 0, width, height});
  std::vector<SDL_Rect> parts;
  Gathered changed;
  Bands large(width, height);
  const size_t a = shown.size(), b = next.size();
  if (a == b) {
    // The same number of commands: those at the same place that draw the
    // same, or the same picture where only an area of it changed, stay in
    // place; each run of the others between them is matched thing by thing.
    size_t i = 0;
    while (i < a) {
      if (shown[i].samePicture(next[i]) || addChangedPictureArea(shown[i], next[i], width, height, parts)) {
        ++i;
        continue;
      }
      auto stays = [&](size_t k) {
        std::vector<SDL_Rect> unused;
        return shown[k].samePicture(next[k]) || addChangedPictureArea(shown[k], next[k], width, height, unused);
      };
      size_t end = i + 1;
      while (end < a && !stays(end)) ++end;
      if (!addUnmatched(shown, i, end, next, i, end, width, height, changed, large)) return everything;
      i = end;
    }
  } else {
    // Commands came or went: what lies between the common start and the common end is matched.
    size_t head = 0;
    while (head < a && head < b && shown[head].samePicture(next[head])) ++head;
    size_t tail = 0;
    while (tail < a - head && tail < b - head && shown[a - 1 - tail].samePicture(next[b - 1 - tail])) ++tail;
    if (!addUnmatched(shown, head, a - tail, next, head, b - tail, width, height, changed, large)) return everything;
  }
  parts.insert(parts.end(), changed.parts().begin(), changed.parts().end());
  if (large.hasTriangles()) {
    for (const SDL_Rect& r : parts) large.addRect(r);
    std::vector<SDL_Rect> banded = large.parts();
    if (banded.size() <= kMaxBandParts) return banded;
    parts.insert(parts.end(), banded.begin(), banded.end());  // too many: the few rectangles around them
  }
  merge(parts);
  return parts;
}

}  // namespace engine
