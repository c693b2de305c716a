#include "engine/render/prepared_copies.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <vector>

#include "engine/core/workers.h"

namespace engine {

namespace {
// The pixels `part` of the picture's `src` stretched to w×h, into `out`
// (part's size, rows `pitch` bytes apart). Each pixel of the w×h copy samples
// the source at its centre, between the four nearest source pixels; worked
// out from the pixel's place in the whole copy alone, so that a part made
// again matches the whole (and bands made apart match one made whole).
void stretchLinear(const SDL_Surface& from, const SDL_Rect& src, int w, int h, const SDL_Rect& part, uint8_t* out, int pitch) {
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
    auto* o = out + y * pitch;
    const auto down = static_cast<uint32_t>(wy);
    for (int x = 0; x < part.w; ++x) {
      const auto [c0, c1, wx] = columns[static_cast<size_t>(x)];
      const auto across = static_cast<uint32_t>(wx);
      const uint32_t v = mix(mix(at(top, c0), at(top, c1), across), mix(at(bottom, c0), at(bottom, c1), across), down);
      std::memcpy(o + x * 4, &v, 4);
    }
  }
}

// stretchLinear for a whole surface. A big copy (a new scene's first frame
// makes many at once) is made in bands side by side, on the workers and this
// thread, each band's rows its own.
void stretchLinear(const SDL_Surface& from, const SDL_Rect& src, int w, int h, const SDL_Rect& part, SDL_Surface& out) {
  constexpr int64_t kBandPixels = 128 * 1024;
  auto* pixels = static_cast<uint8_t*>(out.pixels);
  const int64_t bands = Workers::threaded() ? std::clamp<int64_t>(int64_t{part.w} * part.h / kBandPixels, 1, 8) : 1;
  const int rows = static_cast<int>((part.h + bands - 1) / bands);
  std::vector<std::shared_future<bool>> others;
  for (int y = rows; y < part.h; y += rows) {
    const SDL_Rect band{part.x, part.y + y, part.w, std::min(rows, part.h - y)};
    uint8_t* at = pixels + static_cast<ptrdiff_t>(y) * out.pitch;
    const int pitch = out.pitch;
    others.push_back(Workers::run([&from, src, w, h, band, at, pitch] {
      stretchLinear(from, src, w, h, band, at, pitch);
      return true;
    }));
  }
  stretchLinear(from, src, w, h, {part.x, part.y, part.w, std::min(rows, part.h)}, pixels, out.pitch);
  for (const auto& band : others) band.wait();
}

// Multiplies every channel of an RGBA32 surface by the tint's.
void applyTint(SDL_Surface& out, SDL_Color tint) {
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

}  // namespace

void PreparedCopies::clear() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.texture);
  entries_.clear();
  recent_.clear();
  pixels_ = 0;
}

void PreparedCopies::dropOlderVersions(const Key& key) {
  for (auto it = entries_.lower_bound(Key{key.texture, 0, 0, 0, 0, 0, 0, 0, 0});
       it != entries_.end() && it->first.texture == key.texture;) {
    if (it->first.version != key.version) {
      pixels_ -= static_cast<int64_t>(it->first.w) * it->first.h;
      SDL_DestroyTexture(it->second.texture);
      recent_.erase(it->second.recent);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* PreparedCopies::get(Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint) {
  const uint32_t packed = (uint32_t(tint.r) << 24) | (uint32_t(tint.g) << 16) | (uint32_t(tint.b) << 8) | tint.a;
  const Key key{texture ? texture->id() : 0, texture ? texture->version() : 0, src.x, src.y, src.w, src.h, w, h, packed};
  if (auto it = entries_.find(key); it != entries_.end()) {
    recent_.splice(recent_.begin(), recent_, it->second.recent);
    it->second.pass = pass_;
    return it->second.texture;
  }
  const int64_t pixels = static_cast<int64_t>(w) * h;
  if (pixels > pixelLimit_ / 2 || (texture && !texture->surface())) return nullptr;
  if (SDL_Texture* refreshed = texture ? refresh(*texture, key) : nullptr) return refreshed;
  // A painting changes every frame a finger paints: its older copies go first.
  if (texture) dropOlderVersions(key);
  // Room is made only from copies this pass has not drawn.
  while (pixels_ + pixels > pixelLimit_ && !recent_.empty()) {
    auto old = entries_.find(recent_.back());
    if (old->second.pass == pass_) return nullptr;
    pixels_ -= static_cast<int64_t>(old->first.w) * old->first.h;
    SDL_DestroyTexture(old->second.texture);
    entries_.erase(old);
    recent_.pop_back();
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
  recent_.push_front(key);
  entries_[key] = {tex, recent_.begin(), pass_};
  pixels_ += pixels;
  return tex;
}

SDL_Texture* PreparedCopies::refresh(Texture& texture, const Key& key) {
  // A copy of the same part of the same picture at the same size and tint,
  // made from older pixels.
  auto it = entries_.lower_bound(Key{key.texture, 0, 0, 0, 0, 0, 0, 0, 0});
  for (; it != entries_.end() && it->first.texture == key.texture; ++it) {
    const Key& k = it->first;
    if (k.sx == key.sx && k.sy == key.sy && k.sw == key.sw && k.sh == key.sh && k.w == key.w && k.h == key.h &&
        k.tint == key.tint && k.version != key.version) {
      break;
    }
  }
  if (it == entries_.end() || it->first.texture != key.texture) return nullptr;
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
    applyTint(*piece,
              {static_cast<Uint8>(t >> 24), static_cast<Uint8>(t >> 16), static_cast<Uint8>(t >> 8), static_cast<Uint8>(t)});
    const int updated = SDL_UpdateTexture(tex, &part, piece->pixels, piece->pitch);
    SDL_FreeSurface(piece);
    if (updated != 0) return nullptr;
  }
  Entry entry = it->second;
  entry.pass = pass_;
  entries_.erase(it);
  *entry.recent = key;
  recent_.splice(recent_.begin(), recent_, entry.recent);
  entries_[key] = entry;
  return tex;
}

}  // namespace engine
