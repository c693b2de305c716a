#pragma once
// The wrong-drop wobble of the drag games: the piece turns about the screen
// axis by −7° in 0.1 s, then +14°, −14°, +14° and −14° in 0.2 s each, linearly,
// under the tween key "RotateError" followed by the piece's name — a swing of
// 7° each side that ends about 0.9 s after the drop. What follows is the
// game's own: `finished` runs once the fifth turn ends (never if the piece is
// gone by then).

#include <functional>

#include "engine/engine.h"

namespace game {

// One turn of the wobble; the end of each turn starts the next, with
// firstTime false, the angle's sign flipped to ±14 and count + 1.
void wobbleStep(engine::SceneObject& piece, bool firstTime, int angle, int count, std::function<void()> finished);

// The piece's rotation about the screen axis, in degrees from 0 up to 360.
float screenAngle(const engine::SceneObject& piece);

}  // namespace game
