/*
 * Turns a text request into a picture and keeps it for the next equal request. render() looks in
 * entries_ under a key made of the request's fields; only on a miss does it fetch a font, draw
 * with SDL_ttf and wrap the surface in a Texture. entries_ and recent_ hold the same keys and
 * pixels_ is the sum of their pictures' areas, so the three must change together.
 */
#include "engine/render/text_cache.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr size_t kTextCacheLimit = 256;
}  // namespace

TextCache::~TextCache() { clear(); }

// Pictures that callers still hold live on through their shared pointers. The fonts are closed
// here, so this must run before TTF_Quit().
void TextCache::clear() {
  entries_.clear();
  recent_.clear();
  pixels_ = 0;
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* TextCache::font(const std::string& file, int size) {
  auto key = std::make_pair(file, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  if (!f) Log::error("cannot open font ", file, ": ", TTF_GetError());
  // A failed open is stored as null too, so it is logged once and not tried again until clear().
  fonts_[key] = f;
  return f;
}

TexturePtr TextCache::render(const Request& r) {
  if (r.text.empty() || r.pixelSize <= 0) return nullptr;
  const uint32_t oc = (uint32_t(r.outlineColor.r) << 24) | (uint32_t(r.outlineColor.g) << 16) |
                      (uint32_t(r.outlineColor.b) << 8) | r.outlineColor.a;
  Key key{r.fontFile, r.pixelSize, r.wrapWidth, r.outline, oc, static_cast<int>(r.align), r.text};
  if (auto it = entries_.find(key); it != entries_.end()) {
    // Moves the node without copying it, so the iterator kept in entries_ stays valid.
    recent_.splice(recent_.begin(), recent_, it->second.second);
    return it->second.first;
  }
  TTF_Font* f = font(r.fontFile, r.pixelSize);
  if (!f) return nullptr;
  int wrapAlign = TTF_WRAPPED_ALIGN_CENTER;
  switch (r.align) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft: wrapAlign = TTF_WRAPPED_ALIGN_LEFT; break;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight: wrapAlign = TTF_WRAPPED_ALIGN_RIGHT; break;
    default: break;
  }
  // Requests share the font object, so its alignment and outline are set afresh before drawing.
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
    SDL_Surface* back =
        TTF_RenderUTF8_Blended_Wrapped(f, r.text.c_str(), r.outlineColor, static_cast<Uint32>(std::max(0, r.wrapWidth)));
    TTF_SetFontOutline(f, 0);
    if (back) {
      // The white body is stamped over the outline. The text colour is applied
      // when drawn, as a modulation, so a dark outline stays dark.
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
  pixels_ += static_cast<int64_t>(tex->width()) * tex->height();
  // The newest picture stays even when it alone is over the limit. With 1,500,000 pixels kept and
  // 600,000 added, the default limit of 2,000,000 is passed and the older picture goes.
  while ((entries_.size() > kTextCacheLimit || pixels_ > pixelLimit_) && entries_.size() > 1) {
    auto old = entries_.find(recent_.back());
    pixels_ -= static_cast<int64_t>(old->second.first->width()) * old->second.first->height();
    entries_.erase(old);
    recent_.pop_back();
  }
  return tex;
}

}  // namespace engine
