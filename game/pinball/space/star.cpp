#include "game/pinball/space/star.h"

#include "game/pinball/ball_tag.h"
#include "game/pinball/out.h"
#include "game/pinball/txt_points_script.h"

namespace game {

using namespace engine;

int Star::numStarsCollision = 0;

void Star::start() { numStarsCollision = 0; }

void Star::onTriggerEnter3D(Collider3D& other) {
  if (!isBall(&other.object())) return;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  Out::PinballAddPoints(points);
  showPointsPopup(pointsTemplate.get(), transform().position() + glm::vec3(0, 2.0f, 0), points, pointsColor, *this);
  if (particleObject) {
    const bool wasOn = particleObject->activeSelf();
    particleObject->setActive(true);
    if (wasOn) send(*particleObject, "Play");
  }
  object().setActive(false);
  numStarsCollision += 1;
  if (numStarsCollision == TOTAL_OBJETOS) {
    if (starsObjects) starsObjects->setActive(false);
    numStarsCollision = 0;
  }
}

}  // namespace game
