// The window loop in a web page. A page must not block, so the loop is handed
// to the browser: it runs a frame on each animation frame. A still screen asks
// for ten frames a second instead, and any input asks for animation frames
// again at once, as the desktop loop sleeps and wakes.
#include <emscripten.h>

#include <algorithm>

#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {
struct Loop {
  App* app = nullptr;
  Uint64 last = 0;
  bool slow = false;  // ticking ten times a second
};
Loop g_loop;

void setSlow(bool slow) {
  if (slow == g_loop.slow) return;
  g_loop.slow = slow;
  if (slow) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 100);
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}

// Runs on SDL's event queue as each event arrives, between frames.
int wakeOnInput(void*, SDL_Event* e) {
  if (e->type != SDL_POLLSENTINEL) setSlow(false);
  return 0;
}
}  // namespace

void App::setWindowIcon() {}  // a page has no window of its own to give an icon to

void App::runWindow() {
  g_loop.app = this;
  g_loop.last = SDL_GetPerformanceCounter();
  SDL_AddEventWatch(wakeOnInput, nullptr);
  emscripten_set_main_loop_arg(
      [](void*) {
        if (quitRequested()) {
          emscripten_cancel_main_loop();
          return;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(0.1, static_cast<double>(now - g_loop.last) /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
        g_loop.last = now;
        g_loop.app->frame(dt);
        setSlow(g_loop.app->still());
      },
      nullptr, 0, 1);
}

}  // namespace engine

// The page's device motion (web/motion.js), already turned to the screen's
// orientation: the tilt the games read. Its first reading tells the games that
// this device steers by tilting.
extern "C" EMSCRIPTEN_KEEPALIVE void nubaro_device_tilt(float x, float y, float z) {
  engine::Input::setTiltSensor(true);
  engine::Input::setAcceleration({x, y, z});
}
