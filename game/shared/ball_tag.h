#pragma once
// A ball game's ball is the body tagged kBallTag (the pinball's, the
// breakout's): every piece that the ball touches asks isBall() of what
// touched it, and ignores anything else.

#include "engine/engine.h"

namespace game {

inline constexpr char kBallTag[] = "Ball";

inline bool isBall(const engine::SceneObject* o) { return o && o->tag() == kBallTag; }

}  // namespace game
