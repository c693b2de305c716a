#pragma once
// Canvas: a screen overlay for UI. It scales a reference layout (1920×1080 by
// default) to the largest size at which the whole of it fits the screen, and
// the canvas grows past the reference on the longer side: 1920×1440 units on
// a 4:3 screen, 2400×1080 on a 20:9 one. On a screen taller than wide the
// reference turns with it (1080×1920), so the scale is set by the screen's
// short side either way up and a control keeps its size on the device when
// the screen turns: 1080×2340 units on a 9:19.5 phone, 1440×1920 on a 3:4
// tablet, each unit the same pixels as held wide. A layout kept inside the reference
// rectangle, with edge pieces anchored to the canvas's edges and backgrounds
// stretched over it, therefore fits every screen shape without a cut, and is
// laid out again by `fit` when the screen changes size. The canvas object
// sits at the screen's centre with the scale factor as its scale, so world
// positions below it are screen pixels.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/screen.h"

namespace engine {

class Renderer;
class Graphic;

class Canvas : public Behaviour {
 public:
  // The reference of a wide screen; a tall one uses it turned.
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  // Higher orders are drawn later, on top.
  int sortOrder = 0;

  void awake() override { fit(); }
  // The factor from canvas units to pixels for a screen size.
  float scaleFactorFor(int width, int height) const;
  // The reference as laid on a screen of that size: turned when it is taller than wide.
  glm::vec2 referenceFor(int width, int height) const;
  float scaleFactor() const { return scale_; }
  // The screen's insets (Screen::insets) as of the last fit, in pixels.
  Screen::Insets insets() const { return insets_; }
  // Sizes the canvas to the screen, keeping every child's anchored position.
  void fit();

  void draw(Renderer& renderer) const;
  // The active canvases at the roots of the world, in drawing order.
  static std::vector<Canvas*> inDrawOrder();
  // Every active graphic of the canvas, in drawing order (last on top).
  void graphicsInOrder(std::vector<Graphic*>& out) const;

 private:
  float scale_ = 1.0f;
  Screen::Insets insets_;
};

}  // namespace engine
