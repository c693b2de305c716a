#pragma once
// AspectCover: keeps a picture of fixed proportions covering the whole of its
// parent's rectangle, centred, cut at the sides or at the top and bottom
// rather than leaving bands. The canvas sizes every AspectCover below it each
// time it fits the screen, so a backdrop stays whole on any shape and after
// a resize.

#include "engine/ui/canvas_fit.h"

namespace engine {

class AspectCover : public CanvasFit {
 public:
  // Width over height of the picture.
  float aspect = 16.0f / 9.0f;

  void awake() override { fit(); }
  // Centres the object in its parent and sizes it to cover the parent.
  void fit() override;
};

}  // namespace engine
