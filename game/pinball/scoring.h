#pragma once
// How a piece of the table scores: the points go to the score through the
// scoring rule (Out::PinballAddPoints), and a pop-up shows them above the
// piece in its colour.

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

// How far above a scoring piece its pop-up stands, world units.
inline constexpr float kPopupRise = 2.0f;

// Adds `points` to the score and shows them in a pop-up cloned from
// `popupTemplate`, kPopupRise above `at`, in `colour`. A piece without a
// template still scores, and says so once (see showPointsPopup).
void scorePoints(const engine::Behaviour& piece, int points, const engine::SceneObject* popupTemplate, glm::vec3 at,
                 engine::Color colour);

}  // namespace game
