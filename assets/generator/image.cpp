/*
 * Pixel work on premultiplied float images. Surfaces become premultiplied once on the way in,
 * scaling and compositing then work on those values directly, and alpha is divided out again only
 * when a pixel is read back as 8-bit colour for the PNG. Centred drawing chains the resize and the
 * compositing step, and the resize itself is the same one-axis pass run twice. Nothing is kept
 * between calls: each function returns a new image or writes into the one passed as dst.
 */
#include "image.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::array<float, 4> premultiplied(Color c) {
  float a = c.a / 255.0f;
  return {c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}

// One pass of the separable resize: rows (horizontal) or columns (vertical).
Image resample_axis(const Image& src, int out_len, bool horizontal) {
  const int in_len = horizontal ? src.w : src.h;
  const int other = horizontal ? src.h : src.w;
  Image dst = horizontal ? Image(out_len, src.h) : Image(src.w, out_len);
  const double scale = static_cast<double>(in_len) / out_len;
  // Never below one source pixel, so enlarging blends neighbours linearly; shrinking widens the
  // tent with the scale. Going from 100 to 25 gives scale 4 and radius 4: output 0 has its centre
  // at 1.5 and taps -2 to 5.
  const double radius = std::max(1.0, scale);

  for (int o = 0; o < out_len; ++o) {
    const double centre = (o + 0.5) * scale - 0.5;
    const int first = static_cast<int>(std::ceil(centre - radius));
    const int last = static_cast<int>(std::floor(centre + radius));
    std::vector<std::pair<int, float>> taps;
    double total = 0;
    for (int i = first; i <= last; ++i) {
      double wgt = 1.0 - std::abs(i - centre) / radius;
      if (wgt <= 0) continue;
      // Taps beyond the border reread the edge pixel: in that example -2 and -1 both become 0.
      taps.emplace_back(std::clamp(i, 0, in_len - 1), static_cast<float>(wgt));
      total += wgt;
    }
    // Weights must sum to 1 or flat areas would change brightness. The total cannot be 0, since
    // some whole index lies within half a pixel of the centre and the radius is at least 1.
    for (auto& t : taps) t.second = static_cast<float>(t.second / total);

    for (int k = 0; k < other; ++k) {
      float acc[4] = {0, 0, 0, 0};
      for (const auto& [i, wgt] : taps) {
        const float* p = horizontal ? src.at(i, k) : src.at(k, i);
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * wgt;
      }
      float* q = horizontal ? dst.at(o, k) : dst.at(k, o);
      for (int c = 0; c < 4; ++c) q[c] = acc[c];
    }
  }
  return dst;
}

// A ramp one pixel wide across the edge: distance -0.5 or less gives 1, 0 gives 0.5, and 0.5 or
// more gives 0.
float coverage(double distance) { return static_cast<float>(std::clamp(0.5 - distance, 0.0, 1.0)); }

}  // namespace

Image from_surface(SDL_Surface* surface) {
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw std::runtime_error(std::string("cannot convert surface: ") + SDL_GetError());
  Image img(rgba->w, rgba->h);
  for (int y = 0; y < img.h; ++y) {
    // Step by pitch, not 4 * w, because SDL may pad its rows.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < img.w; ++x) {
      auto p = premultiplied({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
      std::copy(p.begin(), p.end(), img.at(x, y));
    }
  }
  return img;
}

Image resample(const Image& src, int w, int h) {
  if (src.w == w && src.h == h) return src;
  // Handled before the passes, which would divide by out_len and clamp to in_len - 1; the result
  // is a transparent image of the size asked for.
  if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) return Image(std::max(w, 0), std::max(h, 0));
  return resample_axis(resample_axis(src, w, true), h, false);
}

Rect ink_bounds(const Image& img, float threshold) {
  // Starts inside out, so the first hit sets all four; x1 still at -1 means no ink was found and
  // gives an empty Rect.
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      if (img.at(x, y)[3] > threshold) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// r must lie inside img: whole rows are copied with no clipping.
Image crop(const Image& img, Rect r) {
  Image out(r.w, r.h);
  for (int y = 0; y < r.h; ++y) {
    std::copy_n(img.at(r.x, r.y + y), static_cast<std::size_t>(r.w) * 4, out.at(0, y));
  }
  return out;
}

void draw_over(Image& dst, const Image& src, int ox, int oy) {
  // Starting at -oy skips the rows above dst: with oy = -3, source row 3 lands on row 0.
  for (int y = std::max(0, -oy); y < src.h && y + oy < dst.h; ++y) {
    for (int x = std::max(0, -ox); x < src.w && x + ox < dst.w; ++x) {
      const float* s = src.at(x, y);
      float* d = dst.at(x + ox, y + oy);
      const float keep = 1.0f - s[3];
      // Source-over for premultiplied values; the same formula serves colour and alpha.
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * keep;
    }
  }
}

void draw_centred(Image& dst, const Image& src, double scale) {
  if (src.w <= 0 || src.h <= 0) return;
  // The tighter side decides: a 200x100 picture on a 100x100 canvas at scale 0.8 gets min(0.4,
  // 0.8), so 80x40 drawn at (10, 30).
  const double fit = std::min(scale * dst.w / src.w, scale * dst.h / src.h);
  const int w = std::max(1, static_cast<int>(std::lround(src.w * fit)));
  const int h = std::max(1, static_cast<int>(std::lround(src.h * fit)));
  draw_over(dst, resample(src, w, h), (dst.w - w) / 2, (dst.h - h) / 2);
}

void draw_background(Image& dst, const Background& bg) {
  const double hw = dst.w / 2.0, hh = dst.h / 2.0;
  // The radius is a fraction of the shorter side: 0.25 on a 400x200 canvas rounds by 50 pixels.
  const double corner = bg.shape == Shape::Rounded  ? bg.radius * std::min(dst.w, dst.h)
                        : bg.shape == Shape::Circle ? std::min(hw, hh)
                                                    : 0.0;
  // For a circle the box is the largest centred square, so a wide canvas gets
  // a circle rather than a stadium.
  const double bx = bg.shape == Shape::Circle ? std::min(hw, hh) : hw;
  const double by = bg.shape == Shape::Circle ? std::min(hw, hh) : hh;
  const auto fill = premultiplied(bg.color);
  const auto edge = premultiplied(bg.border ? bg.border->color : bg.color);
  const double border = bg.border ? bg.border->width : 0.0;

  for (int y = 0; y < dst.h; ++y) {
    for (int x = 0; x < dst.w; ++x) {
      // Signed distance from the pixel centre to a rounded box (negative inside).
      const double qx = std::abs(x + 0.5 - hw) - (bx - corner);
      const double qy = std::abs(y + 0.5 - hh) - (by - corner);
      const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
      // Outside, the hypot term counts; inside the inner box it is 0 and the larger of qx and qy
      // gives the negative depth.
      const double d = outside + std::min(std::max(qx, qy), 0.0) - corner;
      const float outer = coverage(d);
      // Adding the border width moves the edge inwards: with width 4, d = -2 is all border colour
      // and d = -10 all fill.
      const float inner = border > 0 ? coverage(d + border) : outer;
      float* p = dst.at(x, y);
      for (int c = 0; c < 4; ++c) p[c] = fill[c] * inner + edge[c] * (outer - inner);
    }
  }
}

Color pixel(const Image& img, int x, int y) {
  const float* p = img.at(x, y);
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  const float a = p[3];
  // Returns before the division by alpha below. Half-transparent red, stored as 0.5, 0, 0, 0.5,
  // comes back as 255, 0, 0, 128.
  if (a <= 0.0f) return {0, 0, 0, 0};
  return {to8(p[0] / a), to8(p[1] / a), to8(p[2] / a), to8(a)};
}

void save_png(const Image& img, const std::filesystem::path& file) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw std::runtime_error(std::string("cannot create surface: ") + SDL_GetError());
  for (int y = 0; y < img.h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < img.w; ++x) {
      Color c = pixel(img, x, y);
      row[4 * x] = c.r;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.b;
      row[4 * x + 3] = c.a;
    }
  }
  if (IMG_SavePNG(s.get(), file.c_str()) != 0) throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace assetgen
