#pragma once
// ShapeLayout: a part of a canvas that is arranged differently for the
// screen's shape, such as a row of buttons that becomes a column on a screen
// taller than wide. `arrange` is called with the shape (tall: taller than
// wide) and the canvas's size in canvas units when the object wakes and each
// time its canvas fits the screen again (after the canvas has placed its
// children), so a turn in the middle of play lays the part out anew.

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class ShapeLayout : public Behaviour {
 public:
  std::function<void(bool tall, glm::vec2 canvasSize)> arrange;

  // Whether the screen is taller than wide.
  static bool tallScreen();

  void awake() override { fit(); }
  // Arranges the part for the screen as it is now.
  void fit();
};

}  // namespace engine
