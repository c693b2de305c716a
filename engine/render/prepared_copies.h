#pragma once
// Pictures prepared for software drawing. SDL's software renderer scales,
// tints and blends pictures pixel by pixel, on a slow general path whenever
// a copy is scaled or tinted. A picture prepared once at the size and tint
// it is drawn with (a plain colour too) makes each later copy a plain
// blended one.
//
// The copies are bounded by a number of pixels, least recently used out, but
// never one the drawing pass under way has used: a pass that needs more than
// the bound draws the rest on the slow path (get() gives null) rather than
// making every copy again each frame. A copy of a picture whose pixels
// changed since (a painting's last strokes) is made up to date where they
// changed rather than made anew.

#include <cstdint>
#include <list>
#include <map>

#include <SDL.h>

#include "engine/render/texture.h"

namespace engine {

class PreparedCopies {
 public:
  // Copies are made for this renderer and destroyed with the cache.
  explicit PreparedCopies(SDL_Renderer* sdl) : sdl_(sdl) {}
  ~PreparedCopies() { clear(); }
  PreparedCopies(const PreparedCopies&) = delete;
  PreparedCopies& operator=(const PreparedCopies&) = delete;

  void setPixelLimit(int64_t pixels) { pixelLimit_ = pixels; }
  // A new drawing pass begins: copies of earlier passes may make room.
  void nextPass() { ++pass_; }
  // The part `src` of the picture (null: a plain picture of the tint)
  // stretched to w×h and tinted, or null when it cannot be kept (larger than
  // half the bound, the bound full of this pass's copies, no pixels).
  SDL_Texture* get(Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint);
  void clear();

 private:
  struct Key {
    uint64_t texture, version;
    int sx, sy, sw, sh, w, h;
    uint32_t tint;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    SDL_Texture* texture;
    std::list<Key>::iterator recent;
    uint64_t pass = 0;  // the drawing pass that last used it
  };
  // The copy of an older version of the picture, made up to date where the
  // picture changed since; null when there is none or too much changed.
  SDL_Texture* refresh(Texture& texture, const Key& key);
  // Copies of the picture's older pixels are never drawn again: they go.
  void dropOlderVersions(const Key& key);

  SDL_Renderer* sdl_;
  int64_t pixelLimit_ = 2'000'000;
  uint64_t pass_ = 0;
  std::map<Key, Entry> entries_;
  std::list<Key> recent_;  // most recent first
  int64_t pixels_ = 0;     // of all the copies kept
};

}  // namespace engine
