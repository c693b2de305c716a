#pragma once
// CanvasFit: a behaviour that fits its object against its parent's rectangle
// (AspectCover, FitInside). The canvas calls fit() on every one below it each
// time it fits the screen, after placing every rectangle, so a fit is made
// again only when the screen's size changes, never each frame. A fit that is
// switched off is left alone (a layout that places its object itself).

#include "engine/core/behaviour.h"

namespace engine {

class CanvasFit : public Behaviour {
 public:
  virtual void fit() = 0;
};

}  // namespace engine
