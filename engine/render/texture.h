#pragma once
// Pictures in memory. A Texture keeps its pixels in an SDL surface (so games
// can read and paint them) and makes the GPU copy when first drawn. A Sprite
// is a named picture made from a texture.

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // Takes ownership of the surface, which is converted to RGBA32.
  Texture(std::string name, SDL_Surface* surface);
  // A picture still being decoded on a worker: the first look at its pixels
  // or size waits for it. The future gives an RGBA32 surface, or null and
  // the reason.
  struct Decoded {
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  Texture(std::string name, std::shared_future<Decoded> pending);
  // Decodes a picture file into an RGBA32 surface; safe on any thread.
  static Decoded decode(const std::string& file);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> blank(std::string name, int w, int h, SDL_Color fill);

  const std::string& name() const { return name_; }
  int width() const {
    resolve();
    return surface_ ? surface_->w : 0;
  }
  int height() const {
    resolve();
    return surface_ ? surface_->h : 0;
  }
  // Pixels, RGBA32; call pixelsChanged() after writing to them.
  SDL_Surface* surface() const {
    resolve();
    return surface_;
  }
  void pixelsChanged();
  // The copy for drawing, made or refreshed on demand.
  SDL_Texture* forRenderer(SDL_Renderer* renderer);
  void releaseGpu();
  // A number no other texture of this run has, and one that changes with the pixels.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // Whether every pixel is fully opaque (worked out once per version).
  bool opaque() const;

 private:
  // Takes the decoded pixels once they are there.
  void resolve() const;
  std::string name_;
  mutable SDL_Surface* surface_ = nullptr;
  mutable std::shared_future<Decoded> pending_;
  SDL_Texture* gpu_ = nullptr;
  SDL_Renderer* gpuOwner_ = nullptr;
  bool gpuStale_ = true;
  uint64_t id_;
  uint64_t version_ = 0;
  mutable int opaque_ = -1;  // -1 not yet known
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  // Picture size in pixels (the whole texture).
  glm::vec2 size() const { return texture ? glm::vec2(texture->width(), texture->height()) : glm::vec2(0); }
};

using SpritePtr = std::shared_ptr<const Sprite>;
using TexturePtr = std::shared_ptr<Texture>;

SpritePtr makeSprite(TexturePtr texture);

}  // namespace engine
