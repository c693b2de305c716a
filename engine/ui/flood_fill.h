#pragma once
// The area a paint bucket fills from one pixel of a picture: the pixels joined
// to it side by side whose colour is near its own, fully, and around them the
// rim of whatever bounds them (an outline's smoothed edge) in part, by how
// near its colour is, so a fill meets an antialiased line with no pale seam.
// Only fully covered pixels carry the fill further: it never leaks through a
// line, however thin its smoothed edge.

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

struct FillArea {
  SDL_Rect bounds{0, 0, 0, 0};    // the pixels with any coverage, rows top down
  std::vector<uint8_t> coverage;  // bounds.w × bounds.h, row by row: 0 untouched to 255 filled
  bool empty() const { return bounds.w <= 0 || bounds.h <= 0; }
};

struct FillTolerance {
  int same = 40;   // largest channel difference (0–255) still filled wholly and carried further
  int edge = 220;  // from here on a pixel is no part of the area; between the two, filled in part
};

// The area from pixel (x, y) of a 32-bit surface (rows top down). A point off
// the picture, or a surface that is not 32-bit, gives an empty area.
FillArea floodFillArea(const SDL_Surface& picture, int x, int y, FillTolerance tolerance = {});

}  // namespace engine
