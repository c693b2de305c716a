#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr size_t kTextCacheLimit = 256;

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
  // SDL's software triangle blitter overflows on big textured triangles: one
  // half of a screen-sized picture comes out shifted (or the blitter crashes).
  // A big textured quad is therefore drawn as a grid of tiles of at most
  // kTile pixels a side; shared edges leave neither gaps nor seams.
  constexpr float kTile = 256.0f;
  int across = 1, up = 1;
  if (texture) {
    const float width = std::max(glm::length(corners[1] - corners[0]), glm::length(corners[2] - corners[3]));
    const float height = std::max(glm::length(corners[3] - corners[0]), glm::length(corners[2] - corners[1]));
    across = std::clamp(static_cast<int>(std::ceil(width / kTile)), 1, 64);
    up = std::clamp(static_cast<int>(std::ceil(height / kTile)), 1, 64);
  }
  std::vector<Vertex> v;
  v.reserve(static_cast<size_t>((across + 1) * (up + 1)));
  for (int j = 0; j <= up; ++j) {
    const float fy = static_cast<float>(j) / static_cast<float>(up);
    const glm::vec2 left = corners[0] + (corners[3] - corners[0]) * fy;
    const glm::vec2 right = corners[1] + (corners[2] - corners[1]) * fy;
    for (int i = 0; i <= across; ++i) {
      const float fx = static_cast<float>(i) / static_cast<float>(across);
      v.push_back({left + (right - left) * fx, uvMin + (uvMax - uvMin) * glm::vec2(fx, fy)});
    }
  }
  std::vector<int> indices;
  indices.reserve(static_cast<size_t>(across * up * 6));
  for (int j = 0; j < up; ++j) {
    for (int i = 0; i < across; ++i) {
      const int a = j * (across + 1) + i, b = a + 1, c = b + across + 1, d = a + across + 1;
      indices.insert(indices.end(), {a, b, c, a, c, d});
    }
  }
  drawTriangles(v, indices, texture, colour);
}

}  // namespace engine
