#pragma once
// Drawing on an SDL_Renderer (a window's, or a software renderer on a
// surface when headless). Positions given here are screen pixels with the
// origin at the bottom-left corner; the renderer flips them for SDL.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct Vertex {
  glm::vec2 position;  // screen pixels, y up
  glm::vec2 uv;        // picture space, v up (0 bottom, 1 top)
};

// An untextured vertex with its own colour.
struct ColoredVertex {
  glm::vec2 position;  // screen pixels, y up
  glm::vec4 colour;
};

// A vertex with a picture coordinate and its own colour (the 3D view's shaded triangles).
struct ShadedVertex {
  glm::vec2 position;  // screen pixels, y up
  glm::vec2 uv;        // picture space, v up
  glm::vec4 colour;    // multiplies the picture
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Rendered text pictures, kept while they are in use.
class TextCache {
 public:
  struct Request {
    std::string fontFile;  // absolute path
    int pixelSize = 32;
    int wrapWidth = 0;     // pixels; 0: lines break only at '\n'
    int outline = 0;       // outline thickness in pixels, 0 for none
    SDL_Color outlineColor{0, 0, 0, 255};
    TextAlign align = TextAlign::MiddleCenter;
    std::string text;
  };
  ~TextCache();
  // White text (tinted when drawn), with the outline in its own colour.
  TexturePtr render(const Request& r);
  void clear();
  size_t size() const { return entries_.size(); }

 private:
  TTF_Font* font(const std::string& file, int size);
  using Key = std::tuple<std::string, int, int, int, uint32_t, int, std::string>;
  std::map<Key, std::pair<TexturePtr, std::list<Key>::iterator>> entries_;
  std::list<Key> recent_;  // most recent first
  int64_t pixels_ = 0;     // of all the pictures kept
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

class Renderer {
 public:
  Renderer(SDL_Renderer* sdl, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int w, int h) {
    width_ = w;
    height_ = h;
  }

  void clear(glm::vec4 colour);
  void drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture,
                     glm::vec4 colour);
  // Many small untextured shapes of different colours in one call (particles);
  // triangles are drawn as given, not split as drawTriangles splits large ones.
  void drawColoredTriangles(const std::vector<ColoredVertex>& vertices, const std::vector<int>& indices);
  // A list of triangles (three vertices each), each vertex with its colour,
  // over a picture or plain. `opaque`: nothing drawn is see-through, so no
  // blending is needed.
  void drawShadedTriangles(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque);
  // A quad from four corners (bottom-left, bottom-right, top-right, top-left)
  // showing the picture's part from uvMin to uvMax.
  void drawQuad(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour);
  TextCache& text() { return text_; }
  // Draw calls since the last reset (for benchmarks).
  int drawCalls() const { return drawCalls_; }
  void resetCounters() { drawCalls_ = 0; }

 private:
  // Splits a triangle until it is small enough for the software rasteriser,
  // which garbles large textured triangles.
  void appendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);
  // A quad that is a (possibly turned or mirrored) rectangle, drawn as one copy.
  bool copyRectangle(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour);

  // Software drawing scales, tints and blends pictures pixel by pixel, on a
  // slow general path whenever a copy is scaled or tinted. Pictures prepared
  // once at the size and tint they are drawn with (a plain colour too) make
  // each later copy a plain blended one. Bounded by kScaledPixelLimit, least
  // recently used out.
  SDL_Texture* preparedCopy(Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint);
  void clearScaled();
  struct ScaledKey {
    uint64_t texture, version;
    int sx, sy, sw, sh, w, h;
    uint32_t tint;
    auto operator<=>(const ScaledKey&) const = default;
  };
  struct ScaledEntry {
    SDL_Texture* texture;
    std::list<ScaledKey>::iterator recent;
  };
  std::map<ScaledKey, ScaledEntry> scaled_;
  std::list<ScaledKey> scaledRecent_;
  int64_t scaledPixels_ = 0;

  SDL_Renderer* sdl_;
  int width_, height_;
  bool software_ = false;
  std::vector<SDL_Vertex> split_;
  TextCache text_;
  std::vector<SDL_Vertex> scratch_;
  int drawCalls_ = 0;
};

}  // namespace engine
