#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr size_t kTextCacheLimit = 256;
// Pictures kept at a screen of ratio 1; a denser target keeps as many of them, at its size.
constexpr int64_t kTextPixelLimit = 2'000'000;
constexpr int64_t kScaledPixelLimit = 2'000'000;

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
  pixels_ = 0;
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
  while ((entries_.size() > kTextCacheLimit || pixels_ > pixelLimit_) && entries_.size() > 1) {
    auto old = entries_.find(recent_.back());
    pixels_ -= static_cast<int64_t>(old->second.first->width()) * old->second.first->height();
    entries_.erase(old);
    recent_.pop_back();
  }
  return tex;
}

// ---- renderer ----

Renderer::Renderer(SDL_Renderer* sdl, int width, int height, SDL_Surface* pixels) : sdl_(sdl) {
  setSize(width, height);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_ && TriangleFiller::supports(pixels)) filler_ = std::make_unique<TriangleFiller>(pixels);
}

Renderer::~Renderer() {
  clearScaled();
  text_.clear();
}

void Renderer::setSize(int w, int h) {
  width_ = w;
  height_ = h;
  int tw = 0, th = 0;
  if (SDL_GetRendererOutputSize(sdl_, &tw, &th) != 0 || tw <= 0 || th <= 0 || w <= 0) {
    tw = w;
    th = h;
  }
  pixelWidth_ = tw;
  pixelHeight_ = th;
  ratio_ = w > 0 ? static_cast<float>(tw) / static_cast<float>(w) : 1.0f;
  const auto area = static_cast<int64_t>(std::ceil(ratio_ * ratio_));
  // A backdrop and the pictures over it, at any size of screen.
  scaledPixelLimit_ = std::max(kScaledPixelLimit * area, static_cast<int64_t>(tw) * th * 5 / 2);
  text_.setPixelLimit(kTextPixelLimit * area);
  shownValid_ = false;
}

void Renderer::clearScaled() {
  for (auto& [k, e] : scaled_) SDL_DestroyTexture(e.texture);
  scaled_.clear();
  scaledRecent_.clear();
  scaledPixels_ = 0;
}

SDL_Texture* Renderer::preparedCopy(Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint) {
  const uint32_t packed = (uint32_t(tint.r) << 24) | (uint32_t(tint.g) << 16) | (uint32_t(tint.b) << 8) | tint.a;
  const ScaledKey key{texture ? texture->id() : 0, texture ? texture->version() : 0, src.x, src.y, src.w, src.h, w, h, packed};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    scaledRecent_.splice(scaledRecent_.begin(), scaledRecent_, it->second.recent);
    it->second.pass = pass_;
    return it->second.texture;
  }
  const int64_t pixels = static_cast<int64_t>(w) * h;
  if (pixels > scaledPixelLimit_ / 2 || (texture && !texture->surface())) return nullptr;
  if (SDL_Texture* refreshed = texture ? refreshPrepared(*texture, key) : nullptr) return refreshed;
  // Copies of a picture's older pixels are never drawn again (a painting
  // changes every frame a finger paints): they go first.
  for (auto it = scaled_.begin(); texture && it != scaled_.end();) {
    if (it->first.texture == key.texture && it->first.version != key.version) {
      scaledPixels_ -= static_cast<int64_t>(it->first.w) * it->first.h;
      SDL_DestroyTexture(it->second.texture);
      scaledRecent_.erase(it->second.recent);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  // Room is made only from copies this frame has not drawn.
  while (scaledPixels_ + pixels > scaledPixelLimit_ && !scaledRecent_.empty()) {
    auto old = scaled_.find(scaledRecent_.back());
    if (old->second.pass == pass_) return nullptr;
    scaledPixels_ -= static_cast<int64_t>(old->first.w) * old->first.h;
    SDL_DestroyTexture(old->second.texture);
    scaled_.erase(old);
    scaledRecent_.pop_back();
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  if (!texture) {
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, tint.r, tint.g, tint.b, tint.a));
  } else {
    SDL_Rect from = src;
    const bool sameSize = src.w == w && src.h == h;
    if (sameSize) {
      if (SDL_BlitSurface(texture->surface(), &from, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
      }
    } else {
      stretchLinear(*texture->surface(), src, w, h, {0, 0, w, h}, *out);
    }
    applyTint(*out, tint);
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, out);
  SDL_FreeSurface(out);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  scaledRecent_.push_front(key);
  scaled_[key] = {tex, scaledRecent_.begin(), pass_};
  scaledPixels_ += pixels;
  return tex;
}

void Renderer::stretchLinear(const SDL_Surface& from, const SDL_Rect& src, int w, int h, const SDL_Rect& part,
                             SDL_Surface& out) {
  // Each pixel of the w×h copy samples the source at its centre, between the
  // four nearest source pixels; worked out from the pixel's place in the
  // whole copy alone, so that a part made again matches the whole.
  auto sample = [](int i, int size, int srcSize) {
    const int64_t at = ((2 * static_cast<int64_t>(i) + 1) * srcSize << 15) / size - 32768;  // 1/65536 source pixels
    const int64_t held = std::clamp<int64_t>(at, 0, static_cast<int64_t>(srcSize - 1) << 16);
    const int first = static_cast<int>(held >> 16);
    return std::array<int, 3>{first, std::min(first + 1, srcSize - 1), static_cast<int>((held >> 8) & 0xff)};
  };
  std::vector<std::array<int, 3>> columns(static_cast<size_t>(part.w));
  for (int x = 0; x < part.w; ++x) columns[static_cast<size_t>(x)] = sample(part.x + x, w, src.w);
  // Two channels at a time, each in 16 bits of a 32-bit number (red and
  // blue, green and alpha): `w` of 256 of the way from a to b, rounded.
  auto mix = [](uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = ((a & 0x00ff00ffu) * (256 - w) + (b & 0x00ff00ffu) * w + 0x00800080u) >> 8 & 0x00ff00ffu;
    const uint32_t ga = (((a >> 8) & 0x00ff00ffu) * (256 - w) + ((b >> 8) & 0x00ff00ffu) * w + 0x00800080u) & 0xff00ff00u;
    return rb | ga;
  };
  auto at = [](const uint8_t* row, int i) {
    uint32_t v;
    std::memcpy(&v, row + i * 4, 4);
    return v;
  };
  for (int y = 0; y < part.h; ++y) {
    const auto [r0, r1, wy] = sample(part.y + y, h, src.h);
    const auto* top = static_cast<const uint8_t*>(from.pixels) + (src.y + r0) * from.pitch + src.x * 4;
    const auto* bottom = static_cast<const uint8_t*>(from.pixels) + (src.y + r1) * from.pitch + src.x * 4;
    auto* o = static_cast<uint8_t*>(out.pixels) + y * out.pitch;
    const auto down = static_cast<uint32_t>(wy);
    for (int x = 0; x < part.w; ++x) {
      const auto [c0, c1, wx] = columns[static_cast<size_t>(x)];
      const auto across = static_cast<uint32_t>(wx);
      const uint32_t v = mix(mix(at(top, c0), at(top, c1), across), mix(at(bottom, c0), at(bottom, c1), across), down);
      std::memcpy(o + x * 4, &v, 4);
    }
  }
}

void Renderer::applyTint(SDL_Surface& out, SDL_Color tint) {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return;
  for (int y = 0; y < out.h; ++y) {
    auto* px = static_cast<uint8_t*>(out.pixels) + y * out.pitch;
    for (int x = 0; x < out.w * 4; x += 4) {
      px[x] = static_cast<uint8_t>(px[x] * tint.r / 255);
      px[x + 1] = static_cast<uint8_t>(px[x + 1] * tint.g / 255);
      px[x + 2] = static_cast<uint8_t>(px[x + 2] * tint.b / 255);
      px[x + 3] = static_cast<uint8_t>(px[x + 3] * tint.a / 255);
    }
  }
}

SDL_Texture* Renderer::refreshPrepared(Texture& texture, const ScaledKey& key) {
  // A copy of the same part of the same picture at the same size and tint,
  // made from older pixels.
  auto it = scaled_.lower_bound(ScaledKey{key.texture, 0, 0, 0, 0, 0, 0, 0, 0});
  for (; it != scaled_.end() && it->first.texture == key.texture; ++it) {
    const ScaledKey& k = it->first;
    if (k.sx == key.sx && k.sy == key.sy && k.sw == key.sw && k.sh == key.sh && k.w == key.w && k.h == key.h &&
        k.tint == key.tint && k.version != key.version) {
      break;
    }
  }
  if (it == scaled_.end() || it->first.texture != key.texture) return nullptr;
  SDL_Rect rows;
  if (!texture.changedSince(it->first.version, rows)) return nullptr;
  // The copy's pixels that sample the changed source pixels (a pixel more
  // each way for the filter's neighbours).
  const SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
  SDL_Rect part{0, 0, 0, 0};
  if (!SDL_RectEmpty(&rows) && SDL_IntersectRect(&rows, &src, &rows)) {
    const auto across = [](int from, int to, int size, int srcSize, int& first, int& last) {
      first = std::max(0, static_cast<int>(static_cast<int64_t>(from - 1) * size / srcSize) - 1);
      last = std::min(size, static_cast<int>((static_cast<int64_t>(to + 1) * size + srcSize - 1) / srcSize) + 1);
    };
    int x0, x1, y0, y1;
    across(rows.x - src.x, rows.x + rows.w - src.x, key.w, src.w, x0, x1);
    across(rows.y - src.y, rows.y + rows.h - src.y, key.h, src.h, y0, y1);
    part = {x0, y0, x1 - x0, y1 - y0};
  }
  SDL_Texture* tex = it->second.texture;
  if (part.w > 0 && part.h > 0) {
    SDL_Surface* piece = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!piece) return nullptr;
    if (key.sw == key.w && key.sh == key.h) {
      SDL_Rect from{src.x + part.x, src.y + part.y, part.w, part.h};
      SDL_SetSurfaceBlendMode(texture.surface(), SDL_BLENDMODE_NONE);
      SDL_BlitSurface(texture.surface(), &from, piece, nullptr);
    } else {
      stretchLinear(*texture.surface(), src, key.w, key.h, part, *piece);
    }
    const Uint32 t = key.tint;
    applyTint(*piece, {static_cast<Uint8>(t >> 24), static_cast<Uint8>(t >> 16), static_cast<Uint8>(t >> 8), static_cast<Uint8>(t)});
    const int updated = SDL_UpdateTexture(tex, &part, piece->pixels, piece->pitch);
    SDL_FreeSurface(piece);
    if (updated != 0) return nullptr;
  }
  ScaledEntry entry = it->second;
  entry.pass = pass_;
  scaled_.erase(it);
  *entry.recent = key;
  scaledRecent_.splice(scaledRecent_.begin(), scaledRecent_, entry.recent);
  scaled_[key] = entry;
  return tex;
}

// ---- frames ----

void Renderer::beginFrame() {
  frame_.clear();
  recording_ = true;
}

const std::vector<SDL_Rect>& Renderer::finishFrame(bool all) {
  recording_ = false;
  ++pass_;
  const SDL_Rect screen{0, 0, pixelWidth_, pixelHeight_};
  if (all || !shownValid_) {
    parts_.assign(1, screen);
  } else {
    parts_ = DrawList::changes(shown_, frame_, pixelWidth_, pixelHeight_);
  }
  const int calls = drawCalls_;  // counted when asked for, not again when drawn
  const bool whole = parts_.size() == 1 && parts_[0].x == 0 && parts_[0].y == 0 && parts_[0].w == pixelWidth_ && parts_[0].h == pixelHeight_;
  // A clear covers the whole screen: nothing drawn before the last one shows.
  size_t first = frame_.size();
  while (first > 0 && frame_[first - 1].kind != DrawCommand::Kind::Clear) --first;
  if (first > 0) --first;
  if (whole) {
    for (size_t i = first; i < frame_.size(); ++i) run(frame_[i], nullptr);
  } else {
    // The parts never overlap, so each command is drawn into every part it
    // reaches before the next command: our filler then sets a triangle up
    // once for all of them, however many parts a slanted surface makes.
    for (size_t i = first; i < frame_.size(); ++i) {
      const DrawCommand& c = frame_[i];
      reached_.clear();
      for (const SDL_Rect& part : parts_) {
        if (SDL_HasIntersection(&c.bounds, &part)) reached_.push_back(part);
      }
      if (reached_.empty()) continue;
      if (c.kind == DrawCommand::Kind::ShadedTriangles && filler_) {
        partsDrawn_ = reached_.data();
        partsCount_ = static_cast<int>(reached_.size());
        run(c, nullptr);
        continue;
      }
      for (const SDL_Rect& part : reached_) {
        SDL_RenderSetClipRect(sdl_, &part);
        partsDrawn_ = &part;
        partsCount_ = 1;
        run(c, &part);
      }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
  }
  partsDrawn_ = nullptr;
  partsCount_ = 0;
  drawCalls_ = calls;
  frame_.releasePictures();
  std::swap(frame_, shown_);
  shownValid_ = true;
  return parts_;
}

void Renderer::run(const DrawCommand& c, const SDL_Rect* part) {
  switch (c.kind) {
    case DrawCommand::Kind::Clear:
      clearNow(c.colour, part);
      break;
    case DrawCommand::Kind::Triangles:
      drawTrianglesNow(c.vertices, c.indices, c.texture, c.colour);
      break;
    case DrawCommand::Kind::ColoredTriangles:
      drawColoredTrianglesNow(c.colouredVertices, c.indices);
      break;
    case DrawCommand::Kind::ShadedTriangles:
      drawShadedTrianglesNow(c.shadedVertices, c.texture, c.opaque);
      break;
    case DrawCommand::Kind::Quad:
      drawQuadNow(c.corners, c.uvMin, c.uvMax, c.texture, c.colour);
      break;
  }
}

void Renderer::clear(glm::vec4 colour) {
  if (!recording_) {
    clearNow(colour, nullptr);
    return;
  }
  frame_.add(DrawCommand::Kind::Clear, nullptr, colour).computeBounds(pixelWidth_, pixelHeight_);
}

void Renderer::clearNow(glm::vec4 colour, const SDL_Rect* part) {
  SDL_Color c = toColor(colour);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  // A clear ignores the clip rectangle: a part is filled instead.
  if (part) {
    SDL_RenderFillRect(sdl_, part);
  } else {
    SDL_RenderClear(sdl_);
  }
}

void Renderer::appendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
  constexpr float kMaxSide = 192.0f;
  auto len2 = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    const float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
    return dx * dx + dy * dy;
  };
  const float ab = len2(a, b), bc = len2(b, c), ca = len2(c, a);
  const float longest = std::max({ab, bc, ca});
  if (depth >= 12 || longest <= kMaxSide * kMaxSide) {
    split_.push_back(a);
    split_.push_back(b);
    split_.push_back(c);
    return;
  }
  // Halve the longest side; texture coordinates are affine, so the halves map exactly.
  auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    SDL_Vertex m = p;
    m.position = {(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2};
    m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2};
    return m;
  };
  if (longest == ab) {
    const SDL_Vertex m = mid(a, b);
    appendSplit(a, m, c, depth + 1);
    appendSplit(m, b, c, depth + 1);
  } else if (longest == bc) {
    const SDL_Vertex m = mid(b, c);
    appendSplit(a, b, m, depth + 1);
    appendSplit(a, m, c, depth + 1);
  } else {
    const SDL_Vertex m = mid(c, a);
    appendSplit(a, b, m, depth + 1);
    appendSplit(m, b, c, depth + 1);
  }
}

void Renderer::drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture,
                             glm::vec4 colour) {
  if (vertices.empty() || colour.a <= 0.0f) return;
  if (!recording_) {
    std::vector<Vertex> onTarget = vertices;
    for (Vertex& v : onTarget) v.position = toTarget(v.position);
    drawTrianglesNow(onTarget, indices, texture, colour);
    return;
  }
  DrawCommand& c = frame_.add(DrawCommand::Kind::Triangles, texture, colour);
  c.vertices = vertices;
  if (ratio_ != 1.0f) {
    for (Vertex& v : c.vertices) v.position = toTarget(v.position);
  }
  c.indices = indices;
  c.computeBounds(pixelWidth_, pixelHeight_);
  ++drawCalls_;
}

void Renderer::drawTrianglesNow(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture,
                                glm::vec4 colour) {
  SDL_Texture* tex = texture ? texture->forRenderer(sdl_) : nullptr;
  const SDL_Color c = toColor(colour);
  scratch_.resize(vertices.size());
  const float h = static_cast<float>(pixelHeight_);
  for (size_t i = 0; i < vertices.size(); ++i) {
    scratch_[i].position = {vertices[i].position.x, h - vertices[i].position.y};
    scratch_[i].color = c;
    scratch_[i].tex_coord = {vertices[i].uv.x, 1.0f - vertices[i].uv.y};
  }
  if (software_) {
    split_.clear();
    const size_t n = indices.empty() ? scratch_.size() : indices.size();
    for (size_t i = 0; i + 2 < n; i += 3) {
      auto at = [&](size_t k) -> const SDL_Vertex& { return scratch_[indices.empty() ? k : static_cast<size_t>(indices[k])]; };
      appendSplit(at(i), at(i + 1), at(i + 2), 0);
    }
    SDL_RenderGeometry(sdl_, tex, split_.data(), static_cast<int>(split_.size()), nullptr, 0);
  } else {
    SDL_RenderGeometry(sdl_, tex, scratch_.data(), static_cast<int>(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  }
  ++drawCalls_;
}

void Renderer::drawColoredTriangles(const std::vector<ColoredVertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  if (!recording_) {
    std::vector<ColoredVertex> onTarget = vertices;
    for (ColoredVertex& v : onTarget) v.position = toTarget(v.position);
    drawColoredTrianglesNow(onTarget, indices);
    return;
  }
  DrawCommand& c = frame_.add(DrawCommand::Kind::ColoredTriangles, nullptr, glm::vec4(1.0f));
  c.colouredVertices = vertices;
  if (ratio_ != 1.0f) {
    for (ColoredVertex& v : c.colouredVertices) v.position = toTarget(v.position);
  }
  c.indices = indices;
  c.computeBounds(pixelWidth_, pixelHeight_);
  ++drawCalls_;
}

void Renderer::drawColoredTrianglesNow(const std::vector<ColoredVertex>& vertices, const std::vector<int>& indices) {
  scratch_.resize(vertices.size());
  const float h = static_cast<float>(pixelHeight_);
  for (size_t i = 0; i < vertices.size(); ++i) {
    scratch_[i].position = {vertices[i].position.x, h - vertices[i].position.y};
    scratch_[i].color = toColor(vertices[i].colour);
    scratch_[i].tex_coord = {0.0f, 0.0f};
  }
  SDL_RenderGeometry(sdl_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                     static_cast<int>(indices.size()));
  ++drawCalls_;
}

void Renderer::drawShadedTriangles(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque) {
  if (vertices.size() < 3) return;
  if (!recording_) {
    std::vector<ShadedVertex> onTarget = vertices;
    for (ShadedVertex& v : onTarget) v.position = toTarget(v.position);
    drawShadedTrianglesNow(onTarget, texture, opaque);
    return;
  }
  DrawCommand& c = frame_.add(DrawCommand::Kind::ShadedTriangles, texture, glm::vec4(1.0f));
  c.shadedVertices = vertices;
  if (ratio_ != 1.0f) {
    for (ShadedVertex& v : c.shadedVertices) v.position = toTarget(v.position);
  }
  c.opaque = opaque;
  c.computeBounds(pixelWidth_, pixelHeight_);
  ++drawCalls_;
}

void Renderer::drawShadedTrianglesNow(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque) {
  if (filler_) {
    fillShadedTriangles(vertices, texture, opaque);
    return;
  }
  SDL_Texture* tex = texture ? texture->forRenderer(sdl_) : nullptr;
  if (texture && !tex) return;
  scratch_.resize(vertices.size());
  const float h = static_cast<float>(pixelHeight_);
  for (size_t i = 0; i < vertices.size(); ++i) {
    scratch_[i].position = {vertices[i].position.x, h - vertices[i].position.y};
    // SDL's software rasteriser leaves a line of pixels between two triangles
    // that share an edge at a fraction of a pixel above one half: corners on
    // whole pixels meet without gaps.
    if (software_) scratch_[i].position = {std::round(scratch_[i].position.x), std::round(scratch_[i].position.y)};
    scratch_[i].color = toColor(vertices[i].colour);
    scratch_[i].tex_coord = {vertices[i].uv.x, 1.0f - vertices[i].uv.y};
  }
  const SDL_BlendMode blend = opaque && (!texture || texture->opaque()) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, blend);
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, blend);
  }
  if (software_ && tex) {
    split_.clear();
    for (size_t i = 0; i + 2 < scratch_.size(); i += 3) appendSplit(scratch_[i], scratch_[i + 1], scratch_[i + 2], 0);
    SDL_RenderGeometry(sdl_, tex, split_.data(), static_cast<int>(split_.size()), nullptr, 0);
  } else {
    SDL_RenderGeometry(sdl_, tex, scratch_.data(), static_cast<int>(scratch_.size() / 3 * 3), nullptr, 0);
  }
  if (!tex) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
}

void Renderer::clipFiller() {
  if (partsCount_ > 0) {
    filler_->setClips(partsDrawn_, partsCount_);
  } else {
    filler_->setClip(nullptr);
  }
}

void Renderer::fillShadedTriangles(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque) {
  SDL_Surface* picture = texture ? texture->surface() : nullptr;
  if (texture && !picture) return;
  scratch_.resize(vertices.size());
  const float h = static_cast<float>(pixelHeight_);
  for (size_t i = 0; i < vertices.size(); ++i) {
    scratch_[i].position = {vertices[i].position.x, h - vertices[i].position.y};
    scratch_[i].color = toColor(vertices[i].colour);
    scratch_[i].tex_coord = {vertices[i].uv.x, 1.0f - vertices[i].uv.y};
  }
  // What SDL still holds for the surface lands first, so that the order of drawing stays.
  SDL_RenderFlush(sdl_);
  clipFiller();
  filler_->fill(scratch_.data(), static_cast<int>(scratch_.size()), picture, !(opaque && (!texture || texture->opaque())));
  ++drawCalls_;
}

bool Renderer::copyRectangle(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture,
                             glm::vec4 colour) {
  const glm::vec2 e1 = corners[1] - corners[0], e2 = corners[3] - corners[0];
  const float w = glm::length(e1), h = glm::length(e2);
  if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
  const glm::vec2 far = corners[0] + e1 + e2;
  if (std::abs(glm::dot(e1, e2)) > 1e-3f * w * h || glm::length(far - corners[2]) > 0.05f) return false;
  const float turn = glm::degrees(std::atan2(e1.y, e1.x));
  const bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
  const glm::vec2 centre = corners[0] + (e1 + e2) * 0.5f;
  const SDL_FRect dst{centre.x - w / 2, static_cast<float>(pixelHeight_) - centre.y - h / 2, w, h};
  const SDL_Color c = toColor(colour);
  if (!texture) {
    if (std::abs(std::remainder(turn, 90.0f)) > 0.01f) return false;  // a turned plain rectangle: geometry
    const bool across = std::abs(std::remainder(turn, 180.0f)) > 45.0f;
    const SDL_FRect box = across ? SDL_FRect{centre.x - h / 2, static_cast<float>(pixelHeight_) - centre.y - w / 2, h, w} : dst;
    ++drawCalls_;
    if (software_ && c.a < 255) {
      // A blended fill is slow in software; a prepared plain-colour picture is not.
      const int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
      const SDL_Rect whole{x0, y0, static_cast<int>(std::lround(box.x + box.w)) - x0, static_cast<int>(std::lround(box.y + box.h)) - y0};
      if (whole.w <= 0 || whole.h <= 0) return true;
      if (filler_) {
        SDL_RenderFlush(sdl_);
        clipFiller();
        filler_->blendRect(whole, c);
        return true;
      }
      if (SDL_Texture* solid = preparedCopy(nullptr, {0, 0, 0, 0}, whole.w, whole.h, c)) {
        SDL_RenderCopy(sdl_, solid, nullptr, &whole);
        return true;
      }
    }
    SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl_, &box);
    return true;
  }
  // Opaque pictures drawn fully opaque need no blending.
  const SDL_BlendMode blend = texture->opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const float u0 = std::min(uvMin.x, uvMax.x), u1 = std::max(uvMin.x, uvMax.x);
  const float v0 = std::min(uvMin.y, uvMax.y), v1 = std::max(uvMin.y, uvMax.y);
  const int sx = static_cast<int>(std::lround(u0 * tw)), sy = static_cast<int>(std::lround((1.0f - v1) * th));
  const SDL_Rect src{sx, sy, std::max(1, static_cast<int>(std::lround(u1 * tw)) - sx),
                     std::max(1, static_cast<int>(std::lround((1.0f - v0) * th)) - sy)};
  int flip = SDL_FLIP_NONE;
  if (uvMin.x > uvMax.x) flip ^= SDL_FLIP_HORIZONTAL;
  if ((uvMin.y > uvMax.y) != mirrored) flip ^= SDL_FLIP_VERTICAL;
  const bool upright = std::abs(turn) < 0.01f;
  if (upright) {
    // Whole pixels, with edges rounded, so neighbours meet without gaps.
    const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
    const SDL_Rect box{x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0, static_cast<int>(std::lround(dst.y + dst.h)) - y0};
    if (box.w <= 0 || box.h <= 0) return true;
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    SDL_Texture* drawn = nullptr;
    const SDL_Rect* from = nullptr;
    if (software_ && (box.w != src.w || box.h != src.h || tinted)) drawn = preparedCopy(texture, src, box.w, box.h, c);
    if (!drawn) {
      // The picture itself, uploaded only when it is drawn this way.
      drawn = texture->forRenderer(sdl_);
      if (!drawn) return true;
      SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(drawn, c.a);
      from = &src;
    }
    SDL_SetTextureBlendMode(drawn, blend);
    // Software copies through RenderCopyEx go by way of scratch pictures even
    // unturned and unmirrored; a plain copy is a straight blit.
    if (flip == SDL_FLIP_NONE) {
      SDL_RenderCopy(sdl_, drawn, from, &box);
    } else {
      SDL_RenderCopyEx(sdl_, drawn, from, &box, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
  } else {
    SDL_Texture* tex = texture->forRenderer(sdl_);
    if (!tex) return true;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(sdl_, tex, &src, &dst, -turn, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  ++drawCalls_;
  return true;
}

void Renderer::measure(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, const Texture& texture) {
  const float shownW = std::abs(uvMax.x - uvMin.x) * static_cast<float>(texture.width());
  const float shownH = std::abs(uvMax.y - uvMin.y) * static_cast<float>(texture.height());
  if (shownW <= 0.0f || shownH <= 0.0f) return;
  const float drawnW = glm::length(corners[1] - corners[0]), drawnH = glm::length(corners[3] - corners[0]);
  float& largest = enlargements_[texture.name()];
  largest = std::max({largest, drawnW / shownW, drawnH / shownH});
}

void Renderer::drawQuad(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour) {
  if (colour.a <= 0.0f) return;
  if (measuring_ && texture) measure(corners, uvMin, uvMax, *texture);
  if (!recording_) {
    const glm::vec2 onTarget[4] = {toTarget(corners[0]), toTarget(corners[1]), toTarget(corners[2]), toTarget(corners[3])};
    drawQuadNow(onTarget, uvMin, uvMax, texture, colour);
    return;
  }
  DrawCommand& c = frame_.add(DrawCommand::Kind::Quad, texture, colour);
  for (int i = 0; i < 4; ++i) c.corners[i] = toTarget(corners[i]);
  c.uvMin = uvMin;
  c.uvMax = uvMax;
  c.computeBounds(pixelWidth_, pixelHeight_);
  ++drawCalls_;
}

void Renderer::drawQuadNow(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture,
                           glm::vec4 colour) {
  if (copyRectangle(corners, uvMin, uvMax, texture, colour)) return;
  static const std::vector<int> kIndices{0, 1, 2, 0, 2, 3};
  std::vector<Vertex> v{
      {corners[0], {uvMin.x, uvMin.y}},
      {corners[1], {uvMax.x, uvMin.y}},
      {corners[2], {uvMax.x, uvMax.y}},
      {corners[3], {uvMin.x, uvMax.y}},
  };
  drawTrianglesNow(v, kIndices, texture, colour);
}

}  // namespace engine
