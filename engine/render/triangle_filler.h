#pragma once
// Fills triangles straight into a 32-bit surface, for drawing in software:
// flat or Gouraud-shaded colour, optionally multiplied by a picture sampled
// at the nearest pixel, copied or blended over what is there. SDL's general
// software geometry routine goes through several layers per triangle and per
// pixel; here each row of a triangle is one span found from its three edges,
// then filled in a tight loop.
//
// Pixel centres are sampled; an edge shared by two triangles belongs to
// exactly one of them (the top-left rule), so neighbours meet without gaps
// and blended neighbours never cover a pixel twice. A pixel's colour depends
// only on the triangle and the pixel, never on the clip rectangle: a
// triangle drawn in pieces gives the same pixels as drawn whole.

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

// A picture's pixels by name: its id and the version of its pixels (id 0: unnamed).
struct PictureKey {
  uint64_t id = 0, version = 0;
};

class TriangleFiller {
 public:
  // The surface must outlive the filler. Surfaces that are not 32 bits a
  // pixel are not filled (supports() says so).
  explicit TriangleFiller(SDL_Surface* target);

  static bool supports(const SDL_Surface* target);

  // Pixels outside the rectangle (SDL pixels, y down) are left alone; null: the whole surface.
  void setClip(const SDL_Rect* clip);
  // Pixels outside all of the rectangles, which must not overlap, are left
  // alone: a triangle is set up once for the few parts of a frame it reaches.
  void setClips(const SDL_Rect* clips, int count);

  // Triangles from consecutive triples of vertices (SDL's layout: y down,
  // picture coordinates 0 to 1 from the top-left). `picture` is RGBA32 or
  // null; `blend`: mixed over the surface by the source's alpha, else copied.
  // `key` names the picture's pixels: a named picture copied tinted is kept
  // tinted (TintedPicture) for the next triangles and frames.
  void fill(const SDL_Vertex* vertices, int count, SDL_Surface* picture, bool blend, PictureKey key = {});

  // A plain rectangle (SDL pixels) blended over the surface: a see-through
  // veil over the whole screen costs one pass of simple arithmetic.
  void blendRect(const SDL_Rect& rect, SDL_Color colour);

 private:
  void fillOne(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, SDL_Surface* picture, bool blend, PictureKey key);
  void blendPart(const SDL_Rect& r, SDL_Color colour);

  // A picture's pixels times one colour, in the target's layout: each of a
  // texel's four bytes looks up its share of the packed pixel, so a span of
  // a tinted picture (a belt, a lit face of a drum) costs four look-ups a
  // pixel instead of four multiplications and the packing. The last few
  // colours' tables are kept (three belts of three tints take turns); every
  // value equals the multiplied one.
  struct TintTable {
    bool made = false;
    SDL_Color colour{0, 0, 0, 0};
    uint32_t share[4][256];  // by the texel's red, green, blue, alpha
    uint8_t alpha[256];      // the tinted alpha by the texel's alpha
  };
  // The kept table of that colour, or null.
  const TintTable* keptTint(SDL_Color colour) const;
  const TintTable& tintTable(SDL_Color colour);

  // A named picture's texels times one colour, as its table gives them, for
  // copied spans: a belt's picture is tinted once, not a row of it per span
  // each frame. The few most recently used are kept.
  struct TintedPicture {
    uint64_t id = 0, version = 0;
    SDL_Color colour{0, 0, 0, 0};
    int w = 0, h = 0;
    uint64_t used = 0;
    std::vector<uint32_t> pixels;
  };
  // The picture kept tinted by the table's colour (made now if need be), or
  // null when it is unnamed or too large to keep.
  const uint32_t* keptTintedPicture(const SDL_Surface* picture, PictureKey key, const TintTable& tint);
  static constexpr int kTintedPictures = 4;
  static constexpr int64_t kTintedPictureTexels = 1 << 20;
  TintedPicture tinted_[kTintedPictures];
  uint64_t tintedUses_ = 0;

  SDL_Surface* target_;
  std::vector<SDL_Rect> clips_;  // within the surface
  static constexpr int kTints = 4;
  TintTable tints_[kTints];
  int nextTint_ = 0;              // the table made next, round the kept ones
  std::vector<uint32_t> texels_;  // a row's texels tinted, for a span that enlarges them
};

}  // namespace engine
