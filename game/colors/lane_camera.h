#pragma once
// LaneCamera: keeps the belts and the figures in sight on every screen
// shape. It widens or narrows its perspective camera's vertical field of
// view until every point of `bounds` lies inside the screen less its margins
// (the top margin leaves room for the progress bar), when the scene starts
// and whenever the screen changes size.

#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

class LaneCamera : public engine::Behaviour {
 public:
  std::vector<glm::vec3> bounds;  // world points that must be seen
  // Shares of the screen's height (top, bottom) and width (sides) kept clear.
  float marginTop = 0.16f, marginBottom = 0.02f, marginSides = 0.12f;

  void start() override;
  void lateUpdate() override;
  // The vertical field of view, in degrees, that fits `bounds` on a screen of that shape.
  float fittingFieldOfView(float aspect) const;

 private:
  void fit();
  int width_ = 0, height_ = 0;
};

}  // namespace game
