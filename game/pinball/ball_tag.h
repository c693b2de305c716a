#pragma once
// The pinball's ball is the one body tagged kBallTag: every piece of the table
// asks isBall() of what touched it, and ignores anything else.

#include "engine/engine.h"

namespace game {

inline constexpr char kBallTag[] = "Ball";

inline bool isBall(const engine::SceneObject* o) { return o && o->tag() == kBallTag; }

}  // namespace game
