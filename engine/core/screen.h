#pragma once
// The size of the drawn area in pixels (the window, or the headless surface).

#include "engine/core/services.h"

namespace engine {

class Screen {
 public:
  static int width() { return s().w; }
  static int height() { return s().h; }
  static void set(int w, int h) {
    s().w = w;
    s().h = h;
  }

 private:
  struct Size {
    int w = 1280, h = 720;
  };
  static Size& s() { return service<Size>(); }
};

}  // namespace engine
