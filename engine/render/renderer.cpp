#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr size_t kTextCacheLimit = 256;

// SDL 2.26's software renderer works out a textured triangle's texture
// coordinates in 32-bit integers, as texel coordinate times the triangle's
// area (in subpixel units). For a big triangle of a big picture that product
// overflows: part of the picture shows the wrong texels, or the renderer
// reads outside the picture and crashes. A quad whose screen box times the
// picture's larger side exceeds this limit is split into a grid of cells
// that each stay below it.
constexpr double kSoftwareTriangleLimit = 1 << 28;
constexpr int kMaxGrid = 64;

SDL_Color toColor(glm::vec4 c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

// ---- text ----

TextCache::~TextCache() { clear(); }

void TextCache::clear() {
  entries_.clear();
  recent_.clear();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* TextCache::font(const std::string& file, int size) {
  auto key = std::make_pair(file, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  if (!f) Log::error("cannot open font ", file, ": ", TTF_GetError());
  fonts_[key] = f;
  return f;
}

TexturePtr TextCache::render(const Request& r) {
  if (r.text.empty() || r.pixelSize <= 0) return nullptr;
  const uint32_t oc = (uint32_t(r.outlineColor.r) << 24) | (uint32_t(r.outlineColor.g) << 16) |
                      (uint32_t(r.outlineColor.b) << 8) | r.outlineColor.a;
  Key key{r.fontFile, r.pixelSize, r.wrapWidth, r.outline, oc, static_cast<int>(r.align), r.text};
  if (auto it = entries_.find(key); it != entries_.end()) {
    recent_.splice(recent_.begin(), recent_, it->second.second);
    return it->second.first;
  }
  TTF_Font* f = font(r.fontFile, r.pixelSize);
  if (!f) return nullptr;
  int wrapAlign = TTF_WRAPPED_ALIGN_CENTER;
  switch (r.align) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft:
      wrapAlign = TTF_WRAPPED_ALIGN_LEFT;
      break;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight:
      wrapAlign = TTF_WRAPPED_ALIGN_RIGHT;
      break;
    default:
      break;
  }
  TTF_SetFontWrappedAlign(f, wrapAlign);
  const SDL_Color white{255, 255, 255, 255};
  TTF_SetFontOutline(f, 0);
  SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(f, r.text.c_str(), white, static_cast<Uint32>(std::max(0, r.wrapWidth)));
  if (!body) {
    Log::error("cannot draw text \"", r.text, "\": ", TTF_GetError());
    return nullptr;
  }
  SDL_Surface* result = body;
  if (r.outline > 0) {
    TTF_SetFontOutline(f, r.outline);
    SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(f, r.text.c_str(), r.outlineColor, static_cast<Uint32>(std::max(0, r.wrapWidth)));
    TTF_SetFontOutline(f, 0);
    if (back) {
      // The body is white and gets tinted when drawn; the outline must keep its
      // colour, so it is stored pre-tinted and the tint is applied per vertex
      // colour only to white pixels. To keep one picture, the body is stamped
      // over the outline here and the text colour is applied at draw time as a
      // modulation, which leaves dark outlines dark.
      SDL_Rect at{r.outline, r.outline, body->w, body->h};
      SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(body, nullptr, back, &at);
      SDL_FreeSurface(body);
      result = back;
    }
  }
  auto tex = std::make_shared<Texture>(r.text, result);
  recent_.push_front(key);
  entries_[key] = {tex, recent_.begin()};
  while (entries_.size() > kTextCacheLimit) {
    entries_.erase(recent_.back());
    recent_.pop_back();
  }
  return tex;
}

// ---- renderer ----

Renderer::Renderer(SDL_Renderer* sdl, int width, int height) : sdl_(sdl), width_(width), height_(height) {
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() { text_.clear(); }

void Renderer::clear(glm::vec4 colour) {
  SDL_Color c = toColor(colour);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(sdl_);
}

void Renderer::drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture,
                             glm::vec4 colour) {
  if (vertices.empty() || colour.a <= 0.0f) return;
  SDL_Texture* tex = texture ? texture->forRenderer(sdl_) : nullptr;
  const SDL_Color c = toColor(colour);
  scratch_.resize(vertices.size());
  const float h = static_cast<float>(height_);
  for (size_t i = 0; i < vertices.size(); ++i) {
    scratch_[i].position = {vertices[i].position.x, h - vertices[i].position.y};
    scratch_[i].color = c;
    scratch_[i].tex_coord = {vertices[i].uv.x, 1.0f - vertices[i].uv.y};
  }
  SDL_RenderGeometry(sdl_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
  ++drawCalls_;
}

void Renderer::drawQuad(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour) {
  int n = 1;
  if (software_ && texture) {
    glm::vec2 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 4; ++i) {
      lo = glm::min(lo, corners[i]);
      hi = glm::max(hi, corners[i]);
    }
    const double load = static_cast<double>(hi.x - lo.x) * static_cast<double>(hi.y - lo.y) *
                        static_cast<double>(std::max(texture->width(), texture->height()));
    n = std::clamp(static_cast<int>(std::ceil(std::sqrt(load / kSoftwareTriangleLimit))), 1, kMaxGrid);
  }
  if (n > 1) {
    // An n × n grid over the quad, corners and picture coordinates interpolated alike.
    std::vector<Vertex> v;
    v.reserve(static_cast<size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(n);
      for (int i = 0; i <= n; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(n);
        const glm::vec2 bottom = glm::mix(corners[0], corners[1], s), top = glm::mix(corners[3], corners[2], s);
        v.push_back({glm::mix(bottom, top, t), {glm::mix(uvMin.x, uvMax.x, s), glm::mix(uvMin.y, uvMax.y, t)}});
      }
    }
    std::vector<int> idx;
    idx.reserve(static_cast<size_t>(6 * n * n));
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
        idx.insert(idx.end(), {a, b, c, a, c, d});
      }
    }
    drawTriangles(v, idx, texture, colour);
    return;
  }
  static const std::vector<int> kIndices{0, 1, 2, 0, 2, 3};
  std::vector<Vertex> v{
      {corners[0], {uvMin.x, uvMin.y}},
      {corners[1], {uvMax.x, uvMin.y}},
      {corners[2], {uvMax.x, uvMax.y}},
      {corners[3], {uvMin.x, uvMax.y}},
  };
  drawTriangles(v, kIndices, texture, colour);
}

}  // namespace engine
