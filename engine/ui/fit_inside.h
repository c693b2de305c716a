#pragma once
// FitInside: keeps a UI object whole on any screen shape. It scales the
// object evenly so that its rectangle, plus a margin, fits inside its
// parent's rectangle; never above its own size. The painting game's panels
// use it to stay whole from 4:3 up to very wide screens and upright ones.
// It fits when switched on and each time its canvas fits the screen.

#include <glm/glm.hpp>

#include "engine/ui/canvas_fit.h"

namespace engine {

class FitInside : public CanvasFit {
 public:
  glm::vec2 margin{20.0f, 20.0f};  // canvas units kept free on each side

  void onEnable() override { fit(); }
  void fit() override;
};

}  // namespace engine
