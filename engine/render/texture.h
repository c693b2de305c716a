#pragma once
// Pictures in memory. A Texture keeps its pixels in an SDL surface (so games
// can read and paint them) and makes the GPU copy when first drawn. A Sprite
// is a named picture made from a texture.
//
// Pixel access (the painting game's canvas, its palette and saved pictures)
// counts rows from the bottom, as screen positions do: row 0 is the bottom
// row. Pixels are RGBA, 8 bits a channel.

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // A picture decoded only once it is wanted: `start` begins the decoding
  // (on a worker) and gives its future, when begin() is called or at the
  // first look at the pixels or size, whichever comes first.
  using Start = std::function<std::shared_future<Decoded>()>;
  Texture(std::string name, Start start);
  void begin() const {
    if (start_) pending_ = std::exchange(start_, nullptr)();
  }
  // Decodes a PNG or JPG file into an RGBA32 surface; safe on any thread. A
  // file whose header asks for more than kLargestSide a side or kMostPixels
  // in all never reaches the decoder; every error names the file. `kind`
  // (".png") is for a file whose name does not end with it.
  static Decoded decode(const std::string& file, std::string_view kind = {});
  static constexpr uint32_t kLargestSide = 16384;
  static constexpr uint64_t kMostPixels = uint64_t{8192} * 8192;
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
  // The size of the picture shown, which layouts go by: its pixels' size,
  // unless it was decoded from a smaller copy of a bigger picture, whose
  // size it then keeps.
  glm::ivec2 pictureSize() const { return pictureSize_.x > 0 ? pictureSize_ : glm::ivec2(width(), height()); }
  void setPictureSize(glm::ivec2 size) { pictureSize_ = size; }
  // Whether the pixels are in (decoded, or failed), so that a look at them would not wait.
  bool ready() const { return waitReady(std::chrono::milliseconds(0)); }
  // Waits at most `most` for the pixels of a decoding begun; whether they are in.
  bool waitReady(std::chrono::milliseconds most) const {
    return !start_ && (!pending_.valid() || pending_.wait_for(most) == std::future_status::ready);
  }
  // Pixels decoded again (the whole picture in place of its smaller copy):
  // the first look waits for them, and every copy made of the old ones is stale.
  void redecode(std::shared_future<Decoded> pending);
  // Pixels, RGBA32; call pixelsChanged() after writing to them.
  SDL_Surface* surface() const {
    resolve();
    return surface_;
  }
  void pixelsChanged();
  // Only this area (pixels, y from the bottom) changed: only it is uploaded again.
  void pixelsChanged(SDL_Rect area);

  // ---- pixel access (rows from the bottom) ----
  // The pixel at (x, y); transparent black outside the picture.
  SDL_Color pixel(int x, int y) const;
  // The first of the `width` RGBA pixels of row y.
  uint8_t* row(int y) {
    resolve();
    return static_cast<uint8_t*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch;
  }
  // Every pixel set to one colour.
  void fill(SDL_Color colour);
  // Every pixel of `from` copied with its bottom-left corner at (x, y); what
  // falls outside this picture is left out.
  void copyPixels(const Texture& from, int x, int y);
  // A copy of the whole picture under another name.
  std::shared_ptr<Texture> duplicate(std::string name) const;
  // Moves one RGBA pixel `amount` (0 to 255) of the way towards `to`.
  static void blend(uint8_t* pixel, const uint8_t* to, int amount) {
    for (int c = 0; c < 4; ++c) pixel[c] = static_cast<uint8_t>((pixel[c] * (255 - amount) + to[c] * amount + 127) / 255);
  }
  // The picture as PNG file bytes: RGB when every pixel is opaque, else RGBA.
  // Empty, with a log line, when it cannot be encoded.
  std::vector<uint8_t> encodePng() const;
  // The copy for drawing, made or refreshed on demand.
  SDL_Texture* forRenderer(SDL_Renderer* renderer);
  void releaseGpu();
  // A number no other texture of this run has, and one that changes with the pixels.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // Whether the pixels changed since `version` only in some areas (surface
  // rows, top down), given as the rectangle around them all (empty: nothing
  // changed); false when they all changed or the changes are too far back.
  bool changedSince(uint64_t version, SDL_Rect& rows) const;
  // Whether every pixel is fully opaque (worked out once per version).
  bool opaque() const;

 private:
  // Takes the decoded pixels once they are there.
  void resolve() const;
  std::string name_;
  mutable SDL_Surface* surface_ = nullptr;
  mutable std::shared_future<Decoded> pending_;
  mutable Start start_;  // a decoding not begun yet
  SDL_Texture* gpu_ = nullptr;
  SDL_Renderer* gpuOwner_ = nullptr;
  bool gpuStale_ = true;
  SDL_Rect stale_{0, 0, 0, 0};  // surface rows (top down); empty: all of it
  uint64_t id_;
  uint64_t version_ = 0;
  // The last few changes: the version each made and its area (empty: everything).
  struct Change {
    uint64_t version = 0;
    SDL_Rect rows{0, 0, 0, 0};
  };
  static constexpr size_t kChangesKept = 8;
  Change changes_[kChangesKept];
  void recordChange(SDL_Rect rows) { changes_[version_ % kChangesKept] = {version_, rows}; }
  void markWholeChanged();
  mutable int opaque_ = -1;       // -1 not yet known
  glm::ivec2 pictureSize_{0, 0};  // 0: the pixels' size
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  // Picture size in pixels (the whole picture, however many pixels were decoded).
  glm::vec2 size() const { return texture ? glm::vec2(texture->pictureSize()) : glm::vec2(0); }
};

using SpritePtr = std::shared_ptr<const Sprite>;
using TexturePtr = std::shared_ptr<Texture>;

SpritePtr makeSprite(TexturePtr texture);

}  // namespace engine
