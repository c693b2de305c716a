/*
 * Adds the points to the score, then shows them in a pop-up raised by kPopupRise: y 0.3 becomes
 * 2.3.
 */
#include "game/pinball/scoring.h"

#include "game/pinball/out.h"
#include "game/pinball/txt_points_script.h"

namespace game {

void scorePoints(const engine::Behaviour& piece, int points, const engine::SceneObject* popupTemplate, glm::vec3 at,
                 engine::Color colour) {
  Out::PinballAddPoints(points);
  showPointsPopup(popupTemplate, at + glm::vec3(0.0f, kPopupRise, 0.0f), points, colour, piece);
}

}  // namespace game
