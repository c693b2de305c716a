#pragma once
// FitInside: keeps a UI object whole on any screen shape. Each frame it
// scales the object evenly so that its rectangle, plus a margin, fits inside
// its parent's rectangle; never above its own size. The painting game's
// panels use it to stay whole from 4:3 up to very wide screens.

#include "engine/engine.h"

namespace game {

class FitInside : public engine::Behaviour {
 public:
  glm::vec2 margin{20.0f, 20.0f};  // canvas units kept free on each side

  void onEnable() override { fit(); }
  void update() override { fit(); }

 private:
  void fit();
};

}  // namespace game
