#include "engine/render/triangle_filler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Positions in sixteenths of a pixel; edge functions are exact integers.
constexpr int kSub = 16;
// Colours and picture coordinates in 1/65536 steps along a row.
constexpr int kFrac = 16;

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }  // b > 0

// x·y/255, rounded, for x and y in 0..255.
inline uint32_t mul255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

struct Edge {
  int64_t a, b, c;  // e(X, Y) = a·X + b·Y + c, positive inside
  int64_t bias;     // 0 on a top or left edge (its pixels belong to this triangle), else −1
};

Edge edge(int64_t px, int64_t py, int64_t qx, int64_t qy) {
  Edge e;
  e.a = py - qy;
  e.b = qx - px;
  e.c = -(e.a * px + e.b * py);
  e.bias = (e.a > 0 || (e.a == 0 && e.b > 0)) ? 0 : -1;
  return e;
}

// A value across the triangle as value(x, y) = base + dx·(x − ox) + dy·(y − oy)
// for the pixel (x, y), in 1/65536 steps.
struct Plane {
  int64_t base = 0, dx = 0, dy = 0;
  int64_t at(int64_t x, int64_t y) const { return base + dx * x + dy * y; }
};

struct Layout {
  uint32_t rs, gs, bs, as;
  bool alpha;
};

inline uint32_t pack(const Layout& l, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (r << l.rs) | (g << l.gs) | (b << l.bs) | (l.alpha ? a << l.as : 0u);
}

// s over d by alpha sa (SDL's blend: colour mixed, alpha added).
inline uint32_t blendOver(const Layout& l, uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t sa) {
  if (sa == 255) return pack(l, r, g, b, 255);
  if (sa == 0) return d;
  const uint32_t keep = 255 - sa;
  const uint32_t dr = (d >> l.rs) & 0xff, dg = (d >> l.gs) & 0xff, db = (d >> l.bs) & 0xff;
  const uint32_t nr = mul255(r, sa) + mul255(dr, keep), ng = mul255(g, sa) + mul255(dg, keep),
                 nb = mul255(b, sa) + mul255(db, keep);
  uint32_t out = (std::min(nr, 255u) << l.rs) | (std::min(ng, 255u) << l.gs) | (std::min(nb, 255u) << l.bs);
  if (l.alpha) out |= std::min(sa + mul255((d >> l.as) & 0xff, keep), 255u) << l.as;
  return out;
}

inline uint32_t channel(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v >> kFrac, 0, 255)); }

// One row's run of pixels and the values at its first pixel, in 1/65536 steps.
struct Span {
  uint32_t* out;
  int n;
  Layout layout;
  int64_t colour[4];  // r, g, b, a (shaded), else the flat colour in whole steps
  int64_t colourStep[4];
  int64_t u, v, uStep, vStep;  // picture pixels
  const SDL_Surface* picture;
  int tw, th;

  bool inRange() const {
    const int64_t last = n - 1;
    auto within = [last](int64_t start, int64_t step, int64_t limit) {
      const int64_t end = start + step * last;
      return start >= 0 && end >= 0 && (start >> kFrac) < limit && (end >> kFrac) < limit;
    };
    for (int k = 0; k < 4; ++k) {
      if (!within(colour[k], colourStep[k], 256)) return false;
    }
    return !picture || (within(u, uStep, tw) && within(v, vStep, th));
  }
};

// The span's pixels: colours shaded across it or flat, times the picture's
// or not, blended or copied. Unless `inRange`, values may stray out of range
// (at a triangle's very edge) and are held in it.
template <bool Shaded, bool Textured, bool Mixes>
void fillSpan(Span& s, bool inRange) {
  int64_t c[4] = {s.colour[0], s.colour[1], s.colour[2], s.colour[3]};
  int64_t u = s.u, v = s.v;
  const auto* pixels = Textured ? static_cast<const uint8_t*>(s.picture->pixels) : nullptr;
  const int pitch = Textured ? s.picture->pitch : 0;
  for (int i = 0; i < s.n; ++i) {
    uint32_t cr, cg, cb, ca;
    if constexpr (Shaded) {
      if (inRange) {
        cr = static_cast<uint32_t>(c[0] >> kFrac);
        cg = static_cast<uint32_t>(c[1] >> kFrac);
        cb = static_cast<uint32_t>(c[2] >> kFrac);
        ca = static_cast<uint32_t>(c[3] >> kFrac);
      } else {
        cr = channel(c[0]);
        cg = channel(c[1]);
        cb = channel(c[2]);
        ca = channel(c[3]);
      }
      for (int k = 0; k < 4; ++k) c[k] += s.colourStep[k];
    } else {
      cr = static_cast<uint32_t>(c[0]);
      cg = static_cast<uint32_t>(c[1]);
      cb = static_cast<uint32_t>(c[2]);
      ca = static_cast<uint32_t>(c[3]);
    }
    if constexpr (Textured) {
      int64_t tx = u >> kFrac, ty = v >> kFrac;
      if (!inRange) {
        tx = std::clamp<int64_t>(tx, 0, s.tw - 1);
        ty = std::clamp<int64_t>(ty, 0, s.th - 1);
      }
      const uint8_t* t = pixels + ty * pitch + tx * 4;
      cr = mul255(t[0], cr);
      cg = mul255(t[1], cg);
      cb = mul255(t[2], cb);
      ca = mul255(t[3], ca);
      u += s.uStep;
      v += s.vStep;
    }
    s.out[i] = Mixes ? blendOver(s.layout, s.out[i], cr, cg, cb, ca) : pack(s.layout, cr, cg, cb, ca);
  }
}

// The span of a picture times a flat colour, by the colour's tables
// (TriangleFiller::TintTable): the same pixels as fillSpan<false, true, Mixes>.
//
// A span along one row of the picture that shows no more texels than it has
// pixels (a belt's or a drum's face near the camera, a picture enlarged) has
// that row's texels it shows tinted first, into `texels`, then copied out.
template <bool Mixes>
void fillTintedSpan(Span& s, bool inRange, const uint32_t (&share)[4][256], const uint8_t (&alpha)[256],
                    std::vector<uint32_t>& texels) {
  int64_t u = s.u, v = s.v;
  const auto* pixels = static_cast<const uint8_t*>(s.picture->pixels);
  const int pitch = s.picture->pitch;
  const Layout& l = s.layout;
  const uint32_t opaque = l.alpha ? 255u << l.as : 0u;
  if (s.vStep == 0 && inRange && s.n >= 8) {
    const int64_t first = u >> kFrac, last = (u + s.uStep * (s.n - 1)) >> kFrac;
    const int64_t lo = std::min(first, last), count = std::max(first, last) - lo + 1;
    if (count <= s.n) {
      const uint8_t* row = pixels + (v >> kFrac) * pitch + lo * 4;
      texels.resize(static_cast<size_t>(count));
      for (int64_t k = 0; k < count; ++k) {
        const uint8_t* t = row + k * 4;
        const uint32_t rgb = share[0][t[0]] | share[1][t[1]] | share[2][t[2]];
        texels[static_cast<size_t>(k)] = Mixes ? rgb : rgb | share[3][t[3]];  // mixed: alpha by the texel below
      }
      const uint32_t* tinted = texels.data() - lo;
      if constexpr (Mixes) {
        const uint8_t* texelAlpha = row + 3 - lo * 4;
        for (int i = 0; i < s.n; ++i, u += s.uStep) {
          const int64_t tx = u >> kFrac;
          const uint32_t sa = alpha[texelAlpha[tx * 4]];
          const uint32_t rgb = tinted[tx];
          if (sa == 255) {
            s.out[i] = rgb | opaque;
          } else if (sa != 0) {
            s.out[i] = blendOver(l, s.out[i], (rgb >> l.rs) & 0xff, (rgb >> l.gs) & 0xff, (rgb >> l.bs) & 0xff, sa);
          }
        }
      } else {
        for (int i = 0; i < s.n; ++i, u += s.uStep) s.out[i] = tinted[u >> kFrac];
      }
      return;
    }
  }
  for (int i = 0; i < s.n; ++i) {
    int64_t tx = u >> kFrac, ty = v >> kFrac;
    if (!inRange) {
      tx = std::clamp<int64_t>(tx, 0, s.tw - 1);
      ty = std::clamp<int64_t>(ty, 0, s.th - 1);
    }
    const uint8_t* t = pixels + ty * pitch + tx * 4;
    u += s.uStep;
    v += s.vStep;
    const uint32_t rgb = share[0][t[0]] | share[1][t[1]] | share[2][t[2]];
    if constexpr (Mixes) {
      const uint32_t sa = alpha[t[3]];
      if (sa == 255) {
        s.out[i] = rgb | opaque;
      } else if (sa != 0) {
        s.out[i] = blendOver(l, s.out[i], (rgb >> l.rs) & 0xff, (rgb >> l.gs) & 0xff, (rgb >> l.bs) & 0xff, sa);
      }
    } else {
      s.out[i] = rgb | share[3][t[3]];
    }
  }
}

// The span of a picture times a flat colour, copied, from the picture kept
// tinted (TriangleFiller::TintedPicture): the same pixels as fillTintedSpan<false>.
void fillKeptTintSpan(Span& s, bool inRange, const uint32_t* tinted) {
  int64_t u = s.u, v = s.v;
  if (s.vStep == 0 && inRange) {
    const uint32_t* row = tinted + (v >> kFrac) * s.tw;
    for (int i = 0; i < s.n; ++i, u += s.uStep) s.out[i] = row[u >> kFrac];
    return;
  }
  for (int i = 0; i < s.n; ++i, u += s.uStep, v += s.vStep) {
    int64_t tx = u >> kFrac, ty = v >> kFrac;
    if (!inRange) {
      tx = std::clamp<int64_t>(tx, 0, s.tw - 1);
      ty = std::clamp<int64_t>(ty, 0, s.th - 1);
    }
    s.out[i] = tinted[ty * s.tw + tx];
  }
}

// A table costs about as much as this many pixels of a tinted span: smaller
// triangles of a new colour are filled without one.
constexpr int64_t kTablePixels = 1024;

}  // namespace

const TriangleFiller::TintTable* TriangleFiller::keptTint(SDL_Color colour) const {
  for (const TintTable& t : tints_) {
    if (t.made && t.colour.r == colour.r && t.colour.g == colour.g && t.colour.b == colour.b && t.colour.a == colour.a) {
      return &t;
    }
  }
  return nullptr;
}

const TriangleFiller::TintTable& TriangleFiller::tintTable(SDL_Color colour) {
  if (const TintTable* kept = keptTint(colour)) return *kept;
  TintTable& table = tints_[nextTint_];
  nextTint_ = (nextTint_ + 1) % kTints;
  const SDL_PixelFormat* f = target_->format;
  const uint32_t shifts[4] = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
  const uint32_t by[4] = {colour.r, colour.g, colour.b, colour.a};
  for (uint32_t x = 0; x < 256; ++x) {
    for (int k = 0; k < 3; ++k) table.share[k][x] = mul255(x, by[k]) << shifts[k];
    table.alpha[x] = static_cast<uint8_t>(mul255(x, colour.a));
    table.share[3][x] = f->Amask ? static_cast<uint32_t>(table.alpha[x]) << shifts[3] : 0u;
  }
  table.colour = colour;
  table.made = true;
  return table;
}

const uint32_t* TriangleFiller::keptTintedPicture(const SDL_Surface* picture, PictureKey key, const TintTable& tint) {
  const int64_t texels = static_cast<int64_t>(picture->w) * picture->h;
  if (key.id == 0 || texels > kTintedPictureTexels) return nullptr;
  ++tintedUses_;
  const SDL_Color c = tint.colour;
  TintedPicture* oldest = &tinted_[0];
  for (TintedPicture& t : tinted_) {
    if (t.id == key.id && t.version == key.version && t.w == picture->w && t.h == picture->h && t.colour.r == c.r &&
        t.colour.g == c.g && t.colour.b == c.b && t.colour.a == c.a) {
      t.used = tintedUses_;
      return t.pixels.data();
    }
    if (t.used < oldest->used) oldest = &t;
  }
  TintedPicture& t = *oldest;
  t.id = key.id;
  t.version = key.version;
  t.colour = c;
  t.w = picture->w;
  t.h = picture->h;
  t.used = tintedUses_;
  t.pixels.resize(static_cast<size_t>(texels));
  for (int y = 0; y < picture->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
    uint32_t* out = t.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture->w);
    for (int x = 0; x < picture->w; ++x) {
      const uint8_t* texel = row + x * 4;
      out[x] = tint.share[0][texel[0]] | tint.share[1][texel[1]] | tint.share[2][texel[2]] | tint.share[3][texel[3]];
    }
  }
  return t.pixels.data();
}

TriangleFiller::TriangleFiller(SDL_Surface* target) : target_(target) { setClip(nullptr); }

bool TriangleFiller::supports(const SDL_Surface* target) {
  return target && target->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(target);
}

void TriangleFiller::setClip(const SDL_Rect* clip) {
  const SDL_Rect all{0, 0, target_ ? target_->w : 0, target_ ? target_->h : 0};
  setClips(clip ? clip : &all, 1);
}

void TriangleFiller::setClips(const SDL_Rect* clips, int count) {
  const SDL_Rect all{0, 0, target_ ? target_->w : 0, target_ ? target_->h : 0};
  clips_.clear();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_IntersectRect(&clips[i], &all, &r)) clips_.push_back(r);
  }
}

void TriangleFiller::fill(const SDL_Vertex* vertices, int count, SDL_Surface* picture, bool blend, PictureKey key) {
  if (!supports(target_) || clips_.empty()) return;
  if (picture && (picture->format->format != SDL_PIXELFORMAT_RGBA32 || picture->w <= 0 || picture->h <= 0)) return;
  for (int i = 0; i + 2 < count; i += 3) fillOne(vertices[i], vertices[i + 1], vertices[i + 2], picture, blend, key);
}

void TriangleFiller::blendRect(const SDL_Rect& rect, SDL_Color colour) {
  if (!supports(target_) || colour.a == 0) return;
  for (const SDL_Rect& clip : clips_) {
    SDL_Rect r;
    if (SDL_IntersectRect(&rect, &clip, &r)) blendPart(r, colour);
  }
}

void TriangleFiller::blendPart(const SDL_Rect& r, SDL_Color colour) {
  // Byte by byte, each channel in its place: d·(255 − a)/255 + s·a/255, and
  // for alpha a + d·(255 − a)/255, as SDL blends. In 16-bit steps over runs of
  // four pixels, which compilers turn into vector code.
  const SDL_PixelFormat* f = target_->format;
  uint8_t add[16] = {};
  auto put = [&](uint32_t shift, uint32_t value) {
    for (uint32_t i = shift / 8; i < 16; i += 4) add[i] = static_cast<uint8_t>(value);
  };
  put(f->Rshift, mul255(colour.r, colour.a));
  put(f->Gshift, mul255(colour.g, colour.a));
  put(f->Bshift, mul255(colour.b, colour.a));
  if (f->Amask) put(f->Ashift, colour.a);
  const uint16_t keep = static_cast<uint16_t>(255 - colour.a);
  auto blendBytes = [&](uint8_t* p, int n, const uint8_t* plus) {
    for (int i = 0; i < n; ++i) {
      const uint16_t t = static_cast<uint16_t>(p[i] * keep + 128);
      p[i] = static_cast<uint8_t>(((t + (t >> 8)) >> 8) + plus[i]);
    }
  };
  for (int row = r.y; row < r.y + r.h; ++row) {
    uint8_t* p = static_cast<uint8_t*>(target_->pixels) + row * target_->pitch + r.x * 4;
    int left = r.w * 4;
    for (; left >= 16; left -= 16, p += 16) blendBytes(p, 16, add);
    blendBytes(p, left, add);
  }
}

void TriangleFiller::fillOne(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, SDL_Surface* picture, bool blend,
                             PictureKey key) {
  const SDL_Vertex* v[3] = {&a, &b, &c};
  int64_t x[3], y[3];
  for (int k = 0; k < 3; ++k) {
    const float fx = v[k]->position.x, fy = v[k]->position.y;
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::abs(fx) > 1e6f || std::abs(fy) > 1e6f) return;
    x[k] = std::lround(fx * kSub);
    y[k] = std::lround(fy * kSub);
  }
  int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
  if (area == 0) return;
  if (area < 0) {  // either winding is drawn
    std::swap(v[1], v[2]);
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
    area = -area;
  }
  const Edge edges[3] = {edge(x[0], y[0], x[1], y[1]), edge(x[1], y[1], x[2], y[2]), edge(x[2], y[2], x[0], y[0])};

  // Rows and columns whose pixel centres the triangle can reach, and whether
  // any of them is within a clip.
  const int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
  const int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
  const int64_t half = kSub / 2;
  const int64_t topRow = ceilDiv(minY - half, kSub), bottomRow = floorDiv(maxY - half, kSub);
  const int64_t leftCol = ceilDiv(minX - half, kSub), rightCol = floorDiv(maxX - half, kSub);
  auto reaches = [&](const SDL_Rect& clip) {
    return std::max<int64_t>(topRow, clip.y) <= std::min<int64_t>(bottomRow, clip.y + clip.h - 1) &&
           std::max<int64_t>(leftCol, clip.x) <= std::min<int64_t>(rightCol, clip.x + clip.w - 1);
  };
  if (std::none_of(clips_.begin(), clips_.end(), reaches)) return;

  // The planes of the colour and picture coordinates, from the triangle's own
  // corner (never the clip's), so that a pixel's value is the same however
  // the triangle is cut up.
  const int64_t ox = floorDiv(minX, kSub), oy = floorDiv(minY, kSub);
  const double px0 = static_cast<double>(x[0]) / kSub, py0 = static_cast<double>(y[0]) / kSub;
  const double e1x = static_cast<double>(x[1] - x[0]) / kSub, e1y = static_cast<double>(y[1] - y[0]) / kSub;
  const double e2x = static_cast<double>(x[2] - x[0]) / kSub, e2y = static_cast<double>(y[2] - y[0]) / kSub;
  const double det = e1x * e2y - e2x * e1y;
  auto plane = [&](double f0, double f1, double f2) {
    const double dfdx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / det;
    const double dfdy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / det;
    const double atOrigin = f0 + dfdx * (static_cast<double>(ox) + 0.5 - px0) + dfdy * (static_cast<double>(oy) + 0.5 - py0);
    constexpr double one = 1 << kFrac;
    return Plane{std::llround(atOrigin * one), std::llround(dfdx * one), std::llround(dfdy * one)};
  };
  const SDL_Color c0 = v[0]->color, c1 = v[1]->color, c2 = v[2]->color;
  const bool flat = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b && c0.b == c2.b &&
                    c0.a == c1.a && c0.a == c2.a;
  Plane pr, pg, pb, pa, pu, pv;
  if (!flat) {
    pr = plane(c0.r, c1.r, c2.r);
    pg = plane(c0.g, c1.g, c2.g);
    pb = plane(c0.b, c1.b, c2.b);
    pa = plane(c0.a, c1.a, c2.a);
  }
  const int tw = picture ? picture->w : 0, th = picture ? picture->h : 0;
  if (picture) {
    pu = plane(v[0]->tex_coord.x * tw, v[1]->tex_coord.x * tw, v[2]->tex_coord.x * tw);
    pv = plane(v[0]->tex_coord.y * th, v[1]->tex_coord.y * th, v[2]->tex_coord.y * th);
  }

  const SDL_PixelFormat* f = target_->format;
  const Layout layout{f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Amask != 0};
  const bool mixes = blend && (picture || !flat || c0.a < 255);
  if (blend && flat && !picture && c0.a == 0) return;
  const uint32_t flatPixel = pack(layout, c0.r, c0.g, c0.b, c0.a);
  const TintTable* tint = nullptr;
  if (picture && flat) {
    tint = keptTint(c0);
    if (!tint && area / (2 * kSub * kSub) >= kTablePixels) tint = &tintTable(c0);
  }
  const uint32_t* tinted = tint && !mixes ? keptTintedPicture(picture, key, *tint) : nullptr;

  for (const SDL_Rect& clip : clips_) {
    if (!reaches(clip)) continue;
    const int64_t rowFirst = std::max<int64_t>(topRow, clip.y), rowLast = std::min<int64_t>(bottomRow, clip.y + clip.h - 1);
    const int64_t colFirst = std::max<int64_t>(leftCol, clip.x), colLast = std::min<int64_t>(rightCol, clip.x + clip.w - 1);
    for (int64_t row = rowFirst; row <= rowLast; ++row) {
      // The span of this row's pixel centres inside all three edges.
      const int64_t sy = row * kSub + half;
      int64_t left = colFirst, right = colLast;
      for (const Edge& e : edges) {
        const int64_t k = e.a * half + e.b * sy + e.c + e.bias;  // e at column 0, biased
        const int64_t step = e.a * kSub;
        if (e.a > 0) {
          left = std::max(left, ceilDiv(-k, step));
        } else if (e.a < 0) {
          right = std::min(right, floorDiv(k, -step));
        } else if (k < 0) {
          right = left - 1;
        }
      }
      if (left > right) continue;
      auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + row * target_->pitch) + left;
      const int n = static_cast<int>(right - left + 1);
      if (flat && !picture) {
        if (!mixes) {
          std::fill(out, out + n, flatPixel);
        } else {
          for (int i = 0; i < n; ++i) out[i] = blendOver(layout, out[i], c0.r, c0.g, c0.b, c0.a);
        }
        continue;
      }
      const int64_t dx = left - ox, dy = row - oy;
      Span sp{out, n, layout, {c0.r, c0.g, c0.b, c0.a}, {}, 0, 0, 0, 0, picture, tw, th};
      if (!flat) {
        const Plane* ch[4] = {&pr, &pg, &pb, &pa};
        for (int k = 0; k < 4; ++k) {
          sp.colour[k] = ch[k]->at(dx, dy);
          sp.colourStep[k] = ch[k]->dx;
        }
      }
      if (picture) {
        sp.u = pu.at(dx, dy);
        sp.v = pv.at(dx, dy);
        sp.uStep = pu.dx;
        sp.vStep = pv.dx;
      }
      // Values change linearly along the span: when both ends are in range, so is every pixel.
      const bool inRange = sp.inRange();
      if (tinted) {
        fillKeptTintSpan(sp, inRange, tinted);
      } else if (tint) {
        mixes ? fillTintedSpan<true>(sp, inRange, tint->share, tint->alpha, texels_)
              : fillTintedSpan<false>(sp, inRange, tint->share, tint->alpha, texels_);
      } else if (picture) {
        if (flat) {
          mixes ? fillSpan<false, true, true>(sp, inRange) : fillSpan<false, true, false>(sp, inRange);
        } else {
          mixes ? fillSpan<true, true, true>(sp, inRange) : fillSpan<true, true, false>(sp, inRange);
        }
      } else {
        mixes ? fillSpan<true, false, true>(sp, inRange) : fillSpan<true, false, false>(sp, inRange);
      }
    }
  }
}

}  // namespace engine
