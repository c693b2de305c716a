#pragma once
// The size of the drawn area in pixels (the window, or the headless surface),
// how many pixels of the picture drawn a pixel of it holds (a dense screen's
// ratio, 1 elsewhere), and the strips along its edges that a notch, rounded corners or a system
// bar may cover (a phone's safe area), in the same pixels.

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
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
  };
  static float pixelRatio() { return s().ratio; }
  static void setPixelRatio(float ratio) { s().ratio = ratio > 0 ? ratio : 1.0f; }
  static Insets insets() { return s().insets; }
  static void setInsets(Insets i) { s().insets = i; }

 private:
  struct Size {
    int w = 1280, h = 720;
    float ratio = 1.0f;
    Insets insets;
  };
  static Size& s() { return service<Size>(); }
};

}  // namespace engine
