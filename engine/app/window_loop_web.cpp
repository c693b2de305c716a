// The window loop in a web page. A page must not block, so the loop is handed
// to the browser: it runs a frame on each animation frame. A still screen asks
// for ten frames a second instead, and any input asks for animation frames
// again at once, as the desktop loop sleeps and wakes.
//
// Drawn in software, a frame costs CPU time by the pixel: a scene is drawn at
// three pixels a CSS pixel (on a screen that has them) unless its frames that
// draw cost more than a frame at 50 a second leaves the program; then it is
// drawn at two for the rest of the visit, and every other scene keeps three.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/app/app.h"
#include "engine/app/window_target.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {
// Of a frame's 20 ms at 50 a second, what the browser leaves the program
// (it puts the parts on the canvas and composites it in the rest: some 4 ms
// for a phone's canvas at three pixels a CSS pixel, measured in Chromium).
constexpr double kFrameBudgetMs = 16.0;
constexpr double kSharp = 3.0, kSofter = 2.0;

// The software target's density, chosen scene by scene from the median cost
// of the scene's frames that drew something (one long frame, such as a
// scene's first, does not count against it).
class DensityChoice {
 public:
  void frameDone(App& app, double ms, bool drew) {
    if (softwareDensityPinned() || !targetSurface(nullptr)) return;
    const std::string& scene = Scenes::activeName();
    if (scene != scene_) {
      scene_ = scene;
      counted_ = 0;
      change(app, lowered_.contains(scene) ? kSofter : kSharp);
      return;
    }
    if (!drew || softwareDensity() <= kSofter) return;
    costs_[counted_++] = ms;
    if (counted_ < costs_.size()) return;
    counted_ = 0;
    std::nth_element(costs_.begin(), costs_.begin() + costs_.size() / 2, costs_.end());
    const double median = costs_[costs_.size() / 2];
    if (median <= kFrameBudgetMs) return;
    lowered_.insert(scene);
    Log::info("drawing ", scene, " at ", kSofter, " pixels a CSS pixel: its frames took ", static_cast<int>(median), " ms at ",
              softwareDensity());
    change(app, kSofter);
  }

 private:
  static void change(App& app, double ratio) {
    const double before = softwareDensity();
    setSoftwareDensity(ratio);
    if (softwareDensity() != before) app.resize(Screen::width(), Screen::height());
  }

  std::string scene_;
  std::set<std::string, std::less<>> lowered_;
  std::array<double, 31> costs_{};
  size_t counted_ = 0;
};

struct Loop {
  App* app = nullptr;
  Uint64 last = 0;
  bool slow = false;  // ticking ten times a second
  DensityChoice density;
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
        const double dt =
            std::min(0.1, static_cast<double>(now - g_loop.last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        g_loop.last = now;
        const int shown = softwareFramesShown();
        g_loop.app->frame(dt);
        const double ms =
            static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        g_loop.density.frameDone(*g_loop.app, ms, softwareFramesShown() != shown);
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
