/*
 * Floods outwards over the four side neighbours, from a stack of pixel indices. Each pixel is
 * compared with the seed's colour, not with its neighbour's, so a slow gradient cannot carry the
 * fill away step by step. Coverage is gathered at the picture's full size while the bounds grow,
 * then cut down to those bounds.
 */
#include "engine/ui/flood_fill.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
// The largest difference of the red, green, blue and alpha bytes.
int difference(const uint8_t* a, const uint8_t* b) {
  int d = 0;
  for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
  return d;
}
}  // namespace

FillArea floodFillArea(const SDL_Surface& picture, int x, int y, FillTolerance tolerance) {
  FillArea area;
  const int w = picture.w, h = picture.h;
  if (!picture.format || picture.format->BytesPerPixel != 4 || x < 0 || y < 0 || x >= w || y >= h) return area;
  const auto* pixels = static_cast<const uint8_t*>(picture.pixels);
  auto at = [&](int px, int py) { return pixels + static_cast<ptrdiff_t>(py) * picture.pitch + px * 4; };
  uint8_t seed[4];
  std::copy_n(at(x, y), 4, seed);
  const int same = std::clamp(tolerance.same, 0, 255);
  // Edge stays above same, so the division for partly filled pixels never has a zero divisor.
  const int edge = std::clamp(tolerance.edge, same + 1, 256);

  std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<uint8_t> seen(coverage.size(), 0);
  std::vector<int> todo{y * w + x};
  seen[static_cast<size_t>(y * w + x)] = 1;
  coverage[static_cast<size_t>(y * w + x)] = 255;
  int x0 = x, x1 = x, y0 = y, y1 = y;
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int px = i % w, py = i / w;
    const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const size_t n = static_cast<size_t>(ny * w + nx);
      if (seen[n]) continue;
      // Marked before the colour test, so a pixel is judged and stacked at most once.
      seen[n] = 1;
      const int d = difference(at(nx, ny), seed);
      if (d >= edge) continue;
      // With the default 40 and 220, a difference of 130 gives 255 * 90 / 180 = 127.
      coverage[n] = d <= same ? 255 : static_cast<uint8_t>(255 * (edge - d) / (edge - same));
      // With same 0 and edge 256, a difference of 255 rounds down to 0 and must not widen the
      // bounds.
      if (coverage[n] == 0) continue;
      x0 = std::min(x0, nx), x1 = std::max(x1, nx), y0 = std::min(y0, ny), y1 = std::max(y1, ny);
      if (d <= same) todo.push_back(static_cast<int>(n));
    }
  }
  area.bounds = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  area.coverage.resize(static_cast<size_t>(area.bounds.w) * static_cast<size_t>(area.bounds.h));
  for (int row = 0; row < area.bounds.h; ++row) {
    std::copy_n(coverage.begin() + static_cast<ptrdiff_t>((y0 + row) * w + x0), area.bounds.w,
                area.coverage.begin() + static_cast<ptrdiff_t>(row * area.bounds.w));
  }
  return area;
}

}  // namespace engine
