// The window of the desktop: its icon, and its loop of frames at most 60
// times a second, sleeping in between and waking early for input.
#include <algorithm>
#include <chrono>

#include "engine/app/app.h"
#include "engine/platform/platform.h"
#include "engine/store/resources.h"

namespace engine {

void App::setWindowIcon() {
  if (TexturePtr icon = Resources::texture("window/icon"); icon && icon->surface()) {
    SDL_SetWindowIcon(window_, icon->surface());
  }
}

void App::runWindow() {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  const double frameTime = 1.0 / 60.0;
  while (!quitRequested()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(0.1, static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    frame(dt);
    // A scene waiting for its pictures is shown as soon as they are in: the
    // loop waits for them, looking at the input every 2 ms.
    if (waitingForPictures()) {
      Resources::waitForDecoding(std::chrono::milliseconds(2));
      continue;
    }
    // Sleep until the next frame is due, or an event arrives. A still screen
    // (nothing drawn, moving, touched or waiting on time for half a second)
    // ticks ten times a second instead of sixty, a frame that moved only
    // decoration thirty; any input wakes it at once.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
    const double period = still() ? 0.1 : decorationPace_ ? 2 * frameTime : frameTime;
    const int waitMs = static_cast<int>((period - spent) * 1000.0);
    if (waitMs > 0) SDL_WaitEventTimeout(nullptr, waitMs);
  }
}

}  // namespace engine
