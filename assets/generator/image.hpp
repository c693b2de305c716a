// A small RGBA image type with the few operations the generator needs:
// scaling, compositing, background shapes and PNG output.
#pragma once

#include <filesystem>
#include <vector>

#include "recipe.hpp"

struct SDL_Surface;

namespace assetgen {

// Premultiplied RGBA, four floats per pixel in 0..1, row by row.
struct Image {
  int w = 0, h = 0;
  std::vector<float> px;

  Image() = default;
  Image(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0.0f) {}
  float* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
  const float* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// Copies any SDL surface (converted to RGBA first).
Image from_surface(SDL_Surface* surface);

// Resizes with a tent filter whose width follows the scale, so shrinking
// averages all covered pixels instead of skipping them.
Image resample(const Image& src, int w, int h);

// Smallest rectangle holding every pixel with alpha above `threshold`.
Rect ink_bounds(const Image& img, float threshold = 1.0f / 255.0f);

Image crop(const Image& img, Rect r);

// Draws src over dst with its top-left corner at (x, y); parts outside are dropped.
void draw_over(Image& dst, const Image& src, int x, int y);

// Scales src to fit a box of (scale * dst size), keeping its aspect, and draws it centred.
void draw_centred(Image& dst, const Image& src, double scale);

// Fills the whole image with an anti-aliased background shape.
void draw_background(Image& dst, const Background& bg);

// Straight-alpha 8-bit RGBA of pixel (x, y), rounded.
Color pixel(const Image& img, int x, int y);

// Writes a PNG; throws std::runtime_error on failure.
void save_png(const Image& img, const std::filesystem::path& file);

}  // namespace assetgen
