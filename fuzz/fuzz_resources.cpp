// A damaged install: the pictures, sounds and fonts of the resource folder,
// read the ways the program reads them. The first byte of an input picks the
// kind of file (and so its extension); the rest is the file. An .svg must be
// refused unread: the program reads only the pictures the asset build makes.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "fuzz_support.h"

namespace {
constexpr const char* kKinds[] = {".png", ".svg", ".jpg", ".wav", ".ogg", ".ttf", ".otf"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setEcho(false);
  SDL_Init(0);
  TTF_Init();
  // SDL keeps its error text in a buffer made the first time an error is set,
  // and freed only when SDL quits: made now, so that no input is charged with it.
  SDL_SetError("start");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string ext = kKinds[data[0] % std::size(kKinds)];
  const std::filesystem::path file = fuzz_support::writeInput("resource" + ext, data + 1, size - 1);
  if (ext == ".png" || ext == ".svg" || ext == ".jpg") {
    engine::Texture::Decoded d = engine::Texture::decode(file.string());
    if (d.surface) {
      auto tex = std::make_shared<engine::Texture>("fuzzed", d.surface);
      tex->width();
      tex->opaque();
    }
  } else if (ext == ".wav" || ext == ".ogg") {
    engine::soundLength(file);
    if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) Mix_FreeChunk(chunk);
  } else if (TTF_Font* font = TTF_OpenFont(file.c_str(), 24)) {
    const SDL_Color white{255, 255, 255, 255};
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Nubaro 1 2 3 \xC3\xB1 \xF0\x9F\x8D\x8E", white)) SDL_FreeSurface(s);
    TTF_CloseFont(font);
  }
  engine::Log::clearCaptured();
  return 0;
}
