#include "engine/app/window_target.h"

#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// A graphics card shows up as a DRM render node, or as NVIDIA's own device.
bool graphicsCardPresent() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return fs::exists("/dev/nvidiactl", ec);
}

// Whether the renderer's OpenGL is a software rasteriser after all (a render
// node without a working driver, a virtual card without 3D).
bool rasterisesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).find("opengl") == std::string::npos) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const std::string rasteriser(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (rasteriser.find(software) != std::string::npos) return true;
  }
  return false;
}

SDL_Renderer* surfaceRenderer(SDL_Window* window) {
  // The window's own pixels (shared memory on X11), not a texture drawn by OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    Log::error("cannot draw into the window: ", SDL_GetError());
    return nullptr;
  }
  return SDL_CreateSoftwareRenderer(surface);
}

}  // namespace

WindowTarget createWindowTarget(SDL_Window* window) {
  if (const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER); chosen && *chosen) {
    if (std::string(chosen) == "software") return {surfaceRenderer(window), true};
    return {SDL_CreateRenderer(window, -1, 0), false};
  }
  if (graphicsCardPresent()) {
    // Pictures drawn larger or smaller than they are, smoothed (as the software path prepares them).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
      if (!rasterisesInSoftware(gpu)) return {gpu, false};
      SDL_DestroyRenderer(gpu);
    }
  }
  Log::info("no graphics card: drawing in software, only what changes");
  return {surfaceRenderer(window), true};
}

SDL_Renderer* recreateSurfaceRenderer(SDL_Window* window, SDL_Renderer* old) {
  if (old) SDL_DestroyRenderer(old);
  return surfaceRenderer(window);
}

SDL_Surface* targetSurface(SDL_Window* window) { return SDL_GetWindowSurface(window); }

void showSurface(SDL_Window* window, const SDL_Rect* parts, int count) {
  if (count > 0) {
    SDL_UpdateWindowSurfaceRects(window, parts, count);
  } else {
    SDL_UpdateWindowSurface(window);
  }
}

}  // namespace engine
