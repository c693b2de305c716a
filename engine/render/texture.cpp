#include "engine/render/texture.h"

#include <SDL_image.h>

#include <atomic>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
uint64_t nextTextureId() {
  static std::atomic<uint64_t> next = 0;
  return ++next;
}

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

Texture::~Texture() {
  releaseGpu();
  resolve();
  if (surface_) SDL_FreeSurface(surface_);
}

Texture::Decoded Texture::decode(const std::string& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return {nullptr, IMG_GetError()};
  s = toRgba(s);
  if (!s) return {nullptr, SDL_GetError()};
  return {s, {}};
}

void Texture::resolve() const {
  if (!pending_.valid()) return;
  const Decoded& d = pending_.get();
  surface_ = d.surface;
  if (!surface_) Log::error("cannot load picture ", name_, ": ", d.error);
  pending_ = {};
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
  gpuStale_ = true;
  ++version_;
  opaque_ = -1;
  invalidate();
}

bool Texture::opaque() const {
  resolve();
  if (opaque_ < 0) {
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

void Texture::releaseGpu() {
  if (gpu_) SDL_DestroyTexture(gpu_);
  gpu_ = nullptr;
  gpuOwner_ = nullptr;
  gpuStale_ = true;
}

SDL_Texture* Texture::forRenderer(SDL_Renderer* renderer) {
  resolve();
  if (!surface_) return nullptr;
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
  }
  if (gpuStale_) {
    SDL_UpdateTexture(gpu_, nullptr, surface_->pixels, surface_->pitch);
    gpuStale_ = false;
  }
  return gpu_;
}

SpritePtr makeSprite(TexturePtr texture) {
  auto s = std::make_shared<Sprite>();
  s->name = texture ? texture->name() : std::string{};
  s->texture = std::move(texture);
  return s;
}

}  // namespace engine
