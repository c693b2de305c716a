#pragma once
// A quick reader for the PNGs the asset build writes: 8 bits a channel, grey,
// grey and alpha, RGB or RGBA, not interlaced. Its inflating (libdeflate, the
// whole stream at once) is several times quicker than zlib's, which is most of
// what decoding a big, smooth picture costs. Any other form is left to
// SDL_image. In a web page there is no libdeflate: every picture goes to
// SDL_image there.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>

namespace engine::png {

struct Read {
  SDL_Surface* surface = nullptr;  // RGBA32 when read
  std::string error;               // why a picture this reader takes could not be read
  bool taken = false;              // false: a form this reader leaves to SDL_image
};

// Reads a whole PNG file's bytes. The caller has checked the header's size
// against the largest picture allowed.
Read read(std::span<const uint8_t> file);

}  // namespace engine::png
