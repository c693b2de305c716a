/*
 * Brings picture files into memory as RGBA surfaces, tracks changes to their pixels and keeps a
 * GPU copy up to date. A surface is given at once, comes from a running decoding, or from one
 * begun on demand; resolve() brings the last two into surface_, and code that needs pixels calls
 * it first. Writers then report through pixelsChanged(), which raises version_ and marks what
 * forRenderer() must upload. decode() touches no Texture, so it can run on a worker, while the
 * other methods change members without a lock and expect one thread at a time.
 */
#include "engine/render/texture.h"

#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/png_reader.h"

namespace engine {

namespace {
// Atomic because textures may be made on several threads. The first id is 1, so 0 belongs to no
// texture.
uint64_t nextTextureId() {
  static std::atomic<uint64_t> next = 0;
  return ++next;
}

// Takes over the surface it is given: the old one is freed even when the conversion fails and null
// is returned. RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the alpha
// tests at byte 3 rely on.
SDL_Surface* toRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}
}  // namespace

Texture::Texture(std::string name, SDL_Surface* surface)
    : name_(std::move(name)), surface_(toRgba(surface)), id_(nextTextureId()) {}

Texture::Texture(std::string name, std::shared_future<Decoded> pending)
    : name_(std::move(name)), pending_(std::move(pending)), id_(nextTextureId()) {}

Texture::Texture(std::string name, Start start) : name_(std::move(name)), start_(std::move(start)), id_(nextTextureId()) {}

Texture::~Texture() {
  releaseGpu();
  start_ = nullptr;  // never begun: nothing to wait for
  // A decoding already running is waited for, because its surface has no other owner to free it.
  resolve();
  if (surface_) SDL_FreeSurface(surface_);
}

namespace {
// The bytes 0x02 0x80 with n = 2 give 2 * 256 + 128 = 640.
uint32_t bigEndian(const uint8_t* b, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[i];
  return v;
}

// The width and height a PNG's header gives (its first chunk, IHDR).
bool pngSize(SDL_RWops* in, uint32_t& w, uint32_t& h) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature (8 bytes), chunk length (4) and chunk type (4) put the width at byte 16 and the
  // height at byte 20.
  uint8_t head[24];
  if (SDL_RWread(in, head, 1, sizeof head) != sizeof head) return false;
  if (std::memcmp(head, kSignature, sizeof kSignature) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
  w = bigEndian(head + 16, 4);
  h = bigEndian(head + 20, 4);
  return true;
}

// The width and height of a JPEG's frame header (SOF0 to SOF15), reached by
// walking the markers before it; false when none comes before the scan.
bool jpegSize(SDL_RWops* in, uint32_t& w, uint32_t& h) {
  uint8_t b[8];
  if (SDL_RWread(in, b, 1, 2) != 2 || b[0] != 0xFF || b[1] != 0xD8) return false;
  for (;;) {
    if (SDL_RWread(in, b, 1, 1) != 1 || b[0] != 0xFF) return false;
    uint8_t marker = 0xFF;
    while (marker == 0xFF) {  // fill bytes
      if (SDL_RWread(in, &marker, 1, 1) != 1) return false;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length follows
    if (marker == 0xD9 || marker == 0xDA) return false;                  // the end, or a scan, before a frame
    if (SDL_RWread(in, b, 1, 2) != 2) return false;
    const uint32_t length = bigEndian(b, 2);
    // The length counts its own two bytes. A smaller value would wrap round in the unsigned length
    // - 2 of the seek below.
    if (length < 2) return false;
    // The three codes left out lie in the same range but mark tables or are reserved, and carry no
    // size.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After the length come one byte of sample precision, two of height and two of width: 2 + 5
      // = 7 bytes at least.
      if (length < 7 || SDL_RWread(in, b, 1, 5) != 5) return false;
      h = bigEndian(b + 1, 2);
      w = bigEndian(b + 3, 2);
      return true;
    }
    if (SDL_RWseek(in, length - 2, RW_SEEK_CUR) < 0) return false;
  }
}

// Why a picture file must not reach its decoder (its header asks for more
// pixels than a picture may have, or has no size); empty when it may.
std::string sizeProblem(SDL_RWops* in, bool png, const std::string& file) {
  uint32_t w = 0, h = 0;
  const bool read = png ? pngSize(in, w, h) : jpegSize(in, w, h);
  // Back to the start, since the reader that follows needs the whole file.
  SDL_RWseek(in, 0, RW_SEEK_SET);
  if (!read) return file + " has no picture size in its header";
  // Both limits count: 16384x4096 is exactly kMostPixels and passes, 16384x4097 fits the sides but
  // is refused.
  if (w == 0 || h == 0 || w > Texture::kLargestSide || h > Texture::kLargestSide || uint64_t{w} * h > Texture::kMostPixels) {
    return file + " says it is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, beyond the " +
           std::to_string(Texture::kLargestSide) + " a side and " + std::to_string(Texture::kMostPixels) +
           " in all a picture may have";
  }
  return {};
}
}  // namespace

Texture::Decoded Texture::decode(const std::string& file, std::string_view kind) {
  // Read only as the kind its name says: SDL_image's own guess by content
  // would hand a damaged file to any of a dozen readers (GIMP's, PCX, TGA,
  // ...), some of which ask for gigabytes on a few wrong bytes. The asset
  // build makes PNGs (and JPGs); vector pictures are drawn then, never here.
  const std::string ext = kind.empty() ? std::filesystem::path(file).extension().string() : std::string(kind);
  // The comparison is exact, so ".PNG" and ".jpeg" are refused as well.
  if (ext != ".png" && ext != ".jpg")
    return {nullptr, file + ": \"" + ext + "\" is not a kind of picture the app reads (png, jpg)"};
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  if (!in) return {nullptr, file + ": " + SDL_GetError()};
  const bool png = ext == ".png";
  if (std::string problem = sizeProblem(in, png, file); !problem.empty()) {
    SDL_RWclose(in);
    return {nullptr, problem};
  }
  if (png) {
    // The whole file at once for the quick reader; SDL_image reads the forms it leaves.
    const Sint64 size = SDL_RWsize(in);
    // SDL_RWsize() gives a negative number when the size is unknown; the empty buffer then leaves
    // the file to SDL_image.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && SDL_RWread(in, bytes.data(), 1, bytes.size()) == bytes.size()) {
      png::Read quick = png::read(bytes);
      // Once taken, the quick reader's answer is final, even a failure. Its surface skips
      // toRgba(), so it has to be RGBA32 already.
      if (quick.taken) {
        SDL_RWclose(in);
        if (!quick.surface) return {nullptr, file + ": " + quick.error};
        return {quick.surface, {}};
      }
    }
    SDL_RWseek(in, 0, RW_SEEK_SET);
  }
  SDL_Surface* s = png ? IMG_LoadPNG_RW(in) : IMG_LoadJPG_RW(in);
  SDL_RWclose(in);
  if (!s) return {nullptr, file + ": " + IMG_GetError()};
  s = toRgba(s);
  if (!s) return {nullptr, file + ": " + SDL_GetError()};
  return {s, {}};
}

// Cheap once the pixels are in, as pending_ is then no longer valid. The texture becomes the owner
// of the future's surface, so one future must not serve two textures. A failure is logged once and
// leaves surface_ null.
void Texture::resolve() const {
  begin();
  if (!pending_.valid()) return;
  const Decoded& d = pending_.get();
  surface_ = d.surface;
  if (!surface_) Log::error("cannot load picture ", name_, ": ", d.error);
  // Cleared last, because d refers to the result that the future keeps alive.
  pending_ = {};
}

void Texture::redecode(std::shared_future<Decoded> pending) {
  start_ = nullptr;
  // Collects a decoding still running, so that its surface is freed below and not lost when
  // pending_ is replaced. Pointers got earlier from surface() or row() are invalid afterwards.
  resolve();
  releaseGpu();  // of the old size
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  pending_ = std::move(pending);
  markWholeChanged();
}

std::shared_ptr<Texture> Texture::blank(std::string name, int w, int h, SDL_Color fill) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::error("cannot make a ", w, "x", h, " picture: ", SDL_GetError());
    return nullptr;
  }
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
  return std::make_shared<Texture>(std::move(name), s);
}

void Texture::pixelsChanged() {
  resolve();
  markWholeChanged();
}

// Every pixel counts as new: the GPU copy, the drawn record and whether the
// picture is opaque are worked out again.
void Texture::markWholeChanged() {
  gpuStale_ = true;
  stale_ = {0, 0, 0, 0};
  // Raised before recordChange(), which picks its slot by the new version.
  ++version_;
  recordChange({0, 0, 0, 0});
  opaque_ = -1;
  invalidate();
}

bool Texture::changedSince(uint64_t version, SDL_Rect& rows) const {
  rows = {0, 0, 0, 0};
  // Only the last 8 changes are kept. At version 10, asking since 2 reads the slots of 3 to 10,
  // while since 1 is too far back. Asking since 10 skips the loop and gives true with empty rows.
  if (version > version_ || version_ - version > kChangesKept) return false;
  for (uint64_t v = version + 1; v <= version_; ++v) {
    const Change& c = changes_[v % kChangesKept];
    // An empty area here stands for a change of the whole picture, which no rectangle of rows may
    // narrow down.
    if (c.version != v || SDL_RectEmpty(&c.rows)) return false;
    if (SDL_RectEmpty(&rows)) {
      rows = c.rows;
    } else {
      SDL_UnionRect(&rows, &c.rows, &rows);
    }
  }
  return true;
}

void Texture::pixelsChanged(SDL_Rect area) {
  resolve();
  if (!surface_) return;
  // To surface rows, cut to the picture.
  SDL_Rect rows{area.x, surface_->h - area.y - area.h, area.w, area.h};
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  if (!SDL_IntersectRect(&rows, &whole, &rows)) return;
  // Areas not yet uploaded are joined into one rectangle. If the copy is stale with an empty
  // stale_, the whole picture is due already and must stay so.
  if (!gpuStale_) {
    stale_ = rows;
  } else if (!SDL_RectEmpty(&stale_)) {
    SDL_UnionRect(&stale_, &rows, &stale_);
  }
  gpuStale_ = true;
  ++version_;
  recordChange(rows);
  // An opaque picture stays opaque unless the changed area says otherwise.
  for (int y = rows.y; opaque_ == 1 && y < rows.y + rows.h; ++y) {
    const auto* px = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    for (int x = rows.x; x < rows.x + rows.w; ++x) {
      if (px[x * 4 + 3] != 255) {
        opaque_ = 0;
        break;
      }
    }
  }
  // The change may have covered the last see-through pixel, so a "no" is forgotten and opaque()
  // counts the whole picture again.
  if (opaque_ == 0) opaque_ = -1;
  invalidate();
}

SDL_Color Texture::pixel(int x, int y) const {
  resolve();
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  // Rows are stepped by pitch, not by width * 4, since a surface may pad its rows. y = 0 reaches
  // the last surface row.
  const auto* p = static_cast<const uint8_t*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Texture::fill(SDL_Color c) {
  resolve();
  if (!surface_) return;
  SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a));
  pixelsChanged();
}

void Texture::copyPixels(const Texture& from, int x, int y) {
  resolve();
  SDL_Surface* src = from.surface();
  if (!surface_ || !src) return;
  // Straight copies of the RGBA values, alpha included, without blending.
  SDL_Rect at{x, surface_->h - y - src->h, src->w, src->h};
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(src, nullptr, surface_, &at);
  // The source's surface is left in blend mode, whatever mode it had before.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  pixelsChanged();
}

std::shared_ptr<Texture> Texture::duplicate(std::string name) const {
  resolve();
  if (!surface_) return nullptr;
  SDL_Surface* copy = SDL_DuplicateSurface(surface_);
  if (!copy) {
    Log::error("cannot copy picture ", name_, ": ", SDL_GetError());
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(name), copy);
}

std::vector<uint8_t> Texture::encodePng() const {
  resolve();
  std::vector<uint8_t> bytes;
  if (!surface_) {
    Log::error("cannot encode picture ", name_, ": it has no pixels");
    return bytes;
  }
  // Written through a stream that appends to `bytes`.
  SDL_RWops* out = SDL_AllocRW();
  if (!out) {
    Log::error("cannot encode picture ", name_, ": ", SDL_GetError());
    return bytes;
  }
  // The stream holds only a pointer to the local vector, so it must be closed before this function
  // returns.
  out->hidden.unknown.data1 = &bytes;
  out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
    auto* to = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* from = static_cast<const uint8_t*>(data);
    to->insert(to->end(), from, from + size * count);
    // SDL expects the number of items written, not of bytes.
    return count;
  };
  out->size = [](SDL_RWops* rw) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
  };
  // Whatever position is asked for, the answer is the end: the stream can only append, which suits
  // a writer that goes from front to back.
  out->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
  };
  out->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  SDL_Surface* rgb = opaque() ? SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  // The last argument makes SDL_image close the stream, and its close function frees it. If the
  // RGB conversion failed, the RGBA surface is written instead.
  const int result = IMG_SavePNG_RW(rgb ? rgb : surface_, out, 1);
  if (rgb) SDL_FreeSurface(rgb);
  if (result != 0) {
    Log::error("cannot encode picture ", name_, ": ", IMG_GetError());
    // Drops a partly written file, so callers can take empty as failure.
    bytes.clear();
  }
  return bytes;
}

bool Texture::opaque() const {
  resolve();
  if (opaque_ < 0) {
    // A picture without pixels counts as not opaque. Otherwise opaque is assumed until the first
    // pixel with alpha below 255 ends both loops.
    opaque_ = surface_ ? 1 : 0;
    for (int y = 0; surface_ && y < surface_->h && opaque_; ++y) {
      const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
      for (int x = 0; x < surface_->w; ++x) {
        if (row[x * 4 + 3] != 255) {
          opaque_ = 0;
          break;
        }
      }
    }
  }
  return opaque_ == 1;
}

// The surface stays, so the next forRenderer() can make the copy anew and upload all of it.
// SDL_DestroyRenderer() frees its textures itself, so call this before the renderer goes.
void Texture::releaseGpu() {
  if (gpu_) SDL_DestroyTexture(gpu_);
  gpu_ = nullptr;
  gpuOwner_ = nullptr;
  gpuStale_ = true;
  stale_ = {0, 0, 0, 0};
}

SDL_Texture* Texture::forRenderer(SDL_Renderer* renderer) {
  resolve();
  if (!surface_) return nullptr;
  // There is one copy, tied to the renderer that made it; drawing in turn on two renderers makes
  // and uploads it anew at each switch.
  if (gpu_ && gpuOwner_ != renderer) releaseGpu();
  if (!gpu_) {
    gpu_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, surface_->w, surface_->h);
    if (!gpu_) {
      Log::error("cannot upload picture ", name_, ": ", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    gpuOwner_ = renderer;
    gpuStale_ = true;
    stale_ = {0, 0, 0, 0};
  }
  if (gpuStale_) {
    if (SDL_RectEmpty(&stale_)) {
      SDL_UpdateTexture(gpu_, nullptr, surface_->pixels, surface_->pitch);
    } else {
      // The pointer goes to the area's first pixel while the pitch stays the surface's, so SDL
      // steps over the rest of each row. An area at x = 8, y = 70 starts 32 bytes into row 70.
      const auto* first = static_cast<const uint8_t*>(surface_->pixels) + stale_.y * surface_->pitch + stale_.x * 4;
      SDL_UpdateTexture(gpu_, &stale_, first, surface_->pitch);
    }
    gpuStale_ = false;
    stale_ = {0, 0, 0, 0};
  }
  return gpu_;
}

SpritePtr makeSprite(TexturePtr texture) {
  auto s = std::make_shared<Sprite>();
  // The name is read before the pointer is moved away. It does not wait for a decoding, and a null
  // texture gives a sprite with an empty name.
  s->name = texture ? texture->name() : std::string{};
  s->texture = std::move(texture);
  return s;
}

}  // namespace engine
