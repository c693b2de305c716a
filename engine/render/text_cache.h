#pragma once
// Rendered text pictures, kept while they are in use: each text is drawn once
// by SDL_ttf, white (tinted when drawn) with its outline in its own colour,
// and kept under everything that decides its pixels until the cache is over
// its count or pixel bound (least recently used out first).

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/texture.h"

namespace engine {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class TextCache {
 public:
  struct Request {
    std::string fontFile;  // absolute path
    int pixelSize = 32;
    int wrapWidth = 0;  // pixels; 0: lines break only at '\n'
    int outline = 0;    // outline thickness in pixels, 0 for none
    SDL_Color outlineColor{0, 0, 0, 255};
    TextAlign align = TextAlign::MiddleCenter;
    std::string text;
  };
  ~TextCache();
  // White text (tinted when drawn), with the outline in its own colour.
  TexturePtr render(const Request& r);
  void clear();
  size_t size() const { return entries_.size(); }
  // The pixels of all the pictures kept, at most (least recently used out first).
  void setPixelLimit(int64_t pixels) { pixelLimit_ = pixels; }

 private:
  TTF_Font* font(const std::string& file, int size);
  using Key = std::tuple<std::string, int, int, int, uint32_t, int, std::string>;
  std::map<Key, std::pair<TexturePtr, std::list<Key>::iterator>> entries_;
  std::list<Key> recent_;  // most recent first
  int64_t pixels_ = 0;     // of all the pictures kept
  int64_t pixelLimit_ = 2'000'000;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
