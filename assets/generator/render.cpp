#include "render.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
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

// A drawing without a size of its own cannot be fitted to the image, so such
// files are turned away here first: the root <svg> element needs a viewBox,
// or a width and a height.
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

struct HandleFree {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct CairoSurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string take_message(GError*& error, const char* otherwise) {
  std::string message = error && error->message ? error->message : otherwise;
  g_clear_error(&error);
  return message;
}

// The drawing fitted inside w×h, keeping its aspect, in an image of just the
// fitted size. librsvg draws every part of SVG the same way on every run and
// every thread; each call has a handle and a surface of its own.
Image rasterise_svg(const std::string& svg_text, int w, int h) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleFree> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg_text.data()), svg_text.size(), &error));
  if (!handle) throw std::runtime_error("cannot read SVG: " + take_message(error, "not an SVG document"));

  double iw = 0, ih = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &iw, &ih)) {
    // Width and height in percent (or absent): the viewBox gives the shape.
    gboolean has_viewbox = FALSE;
    RsvgRectangle viewbox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
    if (has_viewbox) iw = viewbox.width, ih = viewbox.height;
  }
  if (!(iw > 0 && ih > 0)) throw std::runtime_error("the SVG has no size: give it a viewBox, or a width and a height");
  const double fit = std::min(w / iw, h / ih);
  const int dw = std::clamp(static_cast<int>(std::lround(iw * fit)), 1, w);
  const int dh = std::clamp(static_cast<int>(std::lround(ih * fit)), 1, h);

  std::unique_ptr<cairo_surface_t, CairoSurfaceFree> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot make a " + std::to_string(dw) + "x" + std::to_string(dh) + " picture for the SVG");
  {
    std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
    // Without a viewBox the document is drawn at its own size: scale it to the viewport.
    cairo_scale(cr.get(), dw / iw, dh / ih);
    const RsvgRectangle viewport{0, 0, iw, ih};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
      throw std::runtime_error("cannot rasterise SVG: " + take_message(error, "librsvg failed"));
  }
  cairo_surface_flush(surface.get());

  // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word a pixel, as Image is premultiplied.
  Image out(dw, dh);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < dh; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < dw; ++x) {
      const uint32_t v = row[x];
      float* p = out.at(x, y);
      p[0] = static_cast<float>((v >> 16) & 0xff) / 255.0f;
      p[1] = static_cast<float>((v >> 8) & 0xff) / 255.0f;
      p[2] = static_cast<float>(v & 0xff) / 255.0f;
      p[3] = static_cast<float>(v >> 24) / 255.0f;
    }
  }
  return out;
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
  // Rasterised straight at the target size (keeping its aspect), so edges stay sharp.
  Image drawing = rasterise_svg(svg_text, w, h);
  if (ink_bounds(drawing).empty()) throw std::runtime_error("the SVG draws nothing");
  Image img = canvas(details.size, details.background);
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
