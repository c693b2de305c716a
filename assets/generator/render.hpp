// Image entries: colour emoji, SVG drawings and text labels.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "image.hpp"
#include "recipe.hpp"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// Holds SDL_ttf for one run (SVG drawings go to librsvg). SDL_ttf shares one FreeType
// library between fonts, which is not safe to use from several threads, so
// every call into it is made under one lock; scaling and compositing run
// outside it.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Image emoji(const EmojiSpec& details);
  Image svg(const SvgSpec& details, const std::string& svg_text);
  Image text(const TextSpec& details);

 private:
  TTF_Font* font(const std::string& file, int size);  // cached; call with lock_ held

  std::mutex lock_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace assetgen
