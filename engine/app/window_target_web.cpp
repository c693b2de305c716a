// What a web page is drawn with. WebGL on a GPU, through SDL's GLES2
// renderer: the whole frame drawn whenever something changed, at up to three
// pixels a CSS pixel (web/display.js caps the device's ratio SDL sizes the
// canvas by). Without a GPU (no WebGL, or WebGL rasterised on the CPU, as
// SwiftShader does), SDL's software renderer draws into a picture of the
// canvas's own size (SDL's window surface would be the page's CSS size,
// however dense the screen), and only the parts that changed are drawn and
// copied to the canvas; every pixel costs CPU time, so its density (pixels a
// CSS pixel, at most the device's and three) is lowered to two for a scene
// whose moving frames cost too much (window_loop_web.cpp).
//
// SDL_RENDER_DRIVER, or the page's ?renderer=software or ?renderer=webgl,
// chooses instead (to measure one against the other); ?density=2 or 3 pins
// the software target's density.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/window_target.h"
#include "engine/core/log.h"

// web/display.js: copies the parts (x, y, w, h each) of RGBA pixels to the canvas.
extern "C" void nubaro_show_screen(const void* pixels, int pitch, int width, int height, const SDL_Rect* parts, int count);
// web/display.js: 0 no WebGL, 1 WebGL rasterised on the CPU, 2 WebGL on a GPU.
extern "C" int nubaro_webgl_offered();

namespace engine {

namespace {
constexpr int kSoftwareWebGL = 1, kGpu = 2;
SDL_Surface* g_screen = nullptr;  // the software target: RGBA bytes, as a canvas's image data
int g_shown = 0;                  // frames whose parts went to the canvas

// The software target's density: the page's ?density=N (1 to 3), pinned, else 3 and free to change.
struct Density {
  double ratio = 3.0;
  bool pinned = false;
  Density() {
    const double asked = EM_ASM_DOUBLE({ return Number(new URLSearchParams(location.search).get('density')) || 0; });
    if (asked >= 1.0 && asked <= 3.0) {
      ratio = asked;
      pinned = true;
    }
  }
};
Density& density() {
  static Density d;
  return d;
}

enum class Choice { Software, WebGL, ByWhatIsOffered };

Choice chosen() {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // The page's script is JavaScript, which clang-format would break ("== =").
  // clang-format off
  const int page = EM_ASM_INT({
    var asked = new URLSearchParams(location.search).get('renderer');
    return asked === 'software' ? 1 : asked === 'webgl' ? 2 : 0;
  });
  // clang-format on
  if (page == 1 || (hint && std::string(hint) == "software")) return Choice::Software;
  if (page == 2 || (hint && *hint)) return Choice::WebGL;
  return Choice::ByWhatIsOffered;
}

SDL_Renderer* surfaceRenderer(SDL_Window* window) {
  int cssW = 0, cssH = 0;
  SDL_GetWindowSize(window, &cssW, &cssH);
  const double ratio = std::min(density().ratio, emscripten_get_device_pixel_ratio());
  const int w = std::max(1, static_cast<int>(std::floor(cssW * ratio))),
            h = std::max(1, static_cast<int>(std::floor(cssH * ratio)));
  // SDL sized the canvas at the device's ratio: at ours instead, the picture's size.
  emscripten_set_canvas_element_size("#canvas", w, h);
  if (g_screen) SDL_FreeSurface(g_screen);
  g_screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!g_screen) {
    Log::error("cannot make the page's picture: ", SDL_GetError());
    return nullptr;
  }
  return SDL_CreateSoftwareRenderer(g_screen);
}
}  // namespace

WindowTarget createWindowTarget(SDL_Window* window) {
  const Choice choice = chosen();
  const int offered = choice == Choice::ByWhatIsOffered ? nubaro_webgl_offered() : 0;
  if (choice == Choice::WebGL || offered == kGpu) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Renderer* gl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      Log::info("drawing with WebGL");
      return {gl, false};
    }
    Log::info("WebGL failed (", SDL_GetError(), "): drawing in software, only what changes");
  } else {
    Log::info(choice == Choice::Software  ? "drawing in software, as asked"
              : offered == kSoftwareWebGL ? "WebGL rasterises on the CPU: drawing in software, only what changes"
                                          : "no WebGL: drawing in software, only what changes");
  }
  return {surfaceRenderer(window), true};
}

SDL_Renderer* recreateSurfaceRenderer(SDL_Window* window, SDL_Renderer* old) {
  if (old) SDL_DestroyRenderer(old);
  return surfaceRenderer(window);
}

SDL_Surface* targetSurface(SDL_Window*) { return g_screen; }

double softwareDensity() { return std::min(density().ratio, emscripten_get_device_pixel_ratio()); }
bool softwareDensityPinned() { return density().pinned; }
void setSoftwareDensity(double ratio) {
  if (!density().pinned) density().ratio = std::clamp(ratio, 1.0, 3.0);
}

int softwareFramesShown() { return g_shown; }

void showSurface(SDL_Window*, const SDL_Rect* parts, int count) {
  if (!g_screen) return;
  ++g_shown;
  const SDL_Rect whole{0, 0, g_screen->w, g_screen->h};
  if (count <= 0) {
    parts = &whole;
    count = 1;
  }
  nubaro_show_screen(g_screen->pixels, g_screen->pitch, g_screen->w, g_screen->h, parts, count);
}

}  // namespace engine
