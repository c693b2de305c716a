#include "render.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

// The colour emoji font only has bitmaps at this size; others are scaled from it.
constexpr int kEmojiStrike = 109;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

Image canvas(Size size, const std::optional<Background>& bg) {
  Image img(size.w, size.h);
  if (bg) draw_background(img, *bg);
  return img;
}

// Joiners and presentation selectors have no glyph of their own.
bool needs_glyph(char32_t c) { return c != 0x200D && c != 0xFE0F && c != 0xFE0E; }

std::string hex_codepoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// SDL_image leaks the parsed drawing when it has no size, so such files are
// turned away here first: the root <svg> element needs a viewBox, or a width
// and a height.
void check_svg_size(const std::string& svg) {
  auto start = svg.find("<svg");
  auto end = start == std::string::npos ? start : svg.find('>', start);
  if (end == std::string::npos) throw std::runtime_error("not an SVG file: no <svg> element");
  std::string root = svg.substr(start, end - start);
  auto has = [&](const char* attr) {
    for (auto at = root.find(attr); at != std::string::npos; at = root.find(attr, at + 1)) {
      if (std::isspace(static_cast<unsigned char>(root[at - 1]))) return true;
    }
    return false;
  };
  if (!has("viewBox=") && !(has("width=") && has("height=")))
    throw std::runtime_error("the <svg> element needs a viewBox, or a width and a height");
}

}  // namespace

Renderer::Renderer() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
}

Renderer::~Renderer() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  IMG_Quit();
  TTF_Quit();
}

TTF_Font* Renderer::font(const std::string& file, int size) {
  auto key = std::make_pair(file, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  if (!f) throw std::runtime_error("cannot open font " + file + ": " + TTF_GetError());
  fonts_.emplace(key, f);
  return f;
}

Image Renderer::emoji(const EmojiSpec& details) {
  Image glyph;
  {
    std::lock_guard<std::mutex> hold(lock_);
    TTF_Font* f = font(kEmojiFont, kEmojiStrike);
    // A missing code point would come out as an empty box: refuse it instead.
    for (char32_t c : details.codepoints) {
      if (needs_glyph(c) && !TTF_GlyphIsProvided32(f, c))
        throw std::runtime_error("the emoji font has no glyph for " + hex_codepoint(c));
    }
    SurfacePtr s(TTF_RenderUTF8_Blended(f, details.text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) throw std::runtime_error(std::string("cannot render emoji: ") + TTF_GetError());
    glyph = from_surface(s.get());
  }
  Rect ink = ink_bounds(glyph);
  if (ink.empty()) throw std::runtime_error("the emoji rendered as nothing");
  Image img = canvas(details.size, details.background);
  draw_centred(img, crop(glyph, ink), details.scale);
  return img;
}

Image Renderer::svg(const SvgSpec& details, const std::string& svg_text) {
  const int w = std::max(1, static_cast<int>(std::lround(details.size.w * details.scale)));
  const int h = std::max(1, static_cast<int>(std::lround(details.size.h * details.scale)));
  check_svg_size(svg_text);
  Image drawing;
  {
    std::lock_guard<std::mutex> hold(lock_);
    SDL_RWops* rw = SDL_RWFromConstMem(svg_text.data(), static_cast<int>(svg_text.size()));
    if (!rw) throw std::runtime_error(std::string("cannot read SVG: ") + SDL_GetError());
    // Rasterised straight at the target size (keeping its aspect), so edges stay sharp.
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!s) throw std::runtime_error(std::string("cannot rasterise SVG: ") + IMG_GetError());
    drawing = from_surface(s.get());
  }
  if (ink_bounds(drawing).empty()) throw std::runtime_error("the SVG draws nothing");
  Image img = canvas(details.size, details.background);
  // Already at size: draw_centred only positions it (and shrinks it if SDL_image overshot).
  const double fit = std::min({1.0, static_cast<double>(w) / drawing.w, static_cast<double>(h) / drawing.h});
  if (fit < 1.0) drawing = resample(drawing, std::max(1, int(drawing.w * fit)), std::max(1, int(drawing.h * fit)));
  draw_over(img, drawing, (img.w - drawing.w) / 2, (img.h - drawing.h) / 2);
  return img;
}

Image Renderer::text(const TextSpec& details) {
  const int avail_w = details.size.w - 2 * details.padding;
  const int avail_h = details.size.h - 2 * details.padding;
  const SDL_Color color{details.color.r, details.color.g, details.color.b, details.color.a};
  int size = details.font_size;
  Image label;
  Rect ink;
  // Render at the wanted size, then shrink until the inked area fits.
  for (int attempt = 0; attempt < 8; ++attempt) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      TTF_Font* f = font(details.font.string(), size);
      SurfacePtr s(TTF_RenderUTF8_Blended(f, details.text.c_str(), color));
      if (!s) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
      label = from_surface(s.get());
    }
    ink = ink_bounds(label);
    if (ink.empty()) throw std::runtime_error("the text '" + details.text + "' draws nothing");
    if (ink.w <= avail_w && ink.h <= avail_h) break;
    const double shrink = std::min(static_cast<double>(avail_w) / ink.w, static_cast<double>(avail_h) / ink.h);
    const int next = std::min(size - 1, static_cast<int>(std::floor(size * shrink)));
    if (next < 1) throw std::runtime_error("the text '" + details.text + "' does not fit in the image");
    size = next;
  }
  Image img = canvas(details.size, details.background);
  Image cut = crop(label, ink);
  if (cut.w > avail_w || cut.h > avail_h) {
    // Rare: hinting kept it a pixel too big after the last attempt.
    const double fit = std::min(static_cast<double>(avail_w) / cut.w, static_cast<double>(avail_h) / cut.h);
    cut = resample(cut, std::max(1, int(cut.w * fit)), std::max(1, int(cut.h * fit)));
  }
  // Centred by its ink, so a single letter sits in the middle of a key cap.
  draw_over(img, cut, (img.w - cut.w) / 2, (img.h - cut.h) / 2);
  return img;
}

}  // namespace assetgen
