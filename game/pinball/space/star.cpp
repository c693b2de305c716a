/*
 * Scores the star the ball enters, hides it and adds it to a class-wide count, which hides the
 * group and returns to zero on reaching TOTAL_OBJETOS.
 */
#include "game/pinball/space/star.h"

#include "game/shared/ball_tag.h"
#include "game/pinball/scoring.h"

namespace game {

using namespace engine;

int Star::numStarsCollision = 0;

void Star::start() { numStarsCollision = 0; }

void Star::onTriggerEnter3D(Collider3D& other) {
  if (!isBall(&other.object())) return;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  scorePoints(*this, points, pointsTemplate.get(), transform().position(), pointsColor);
  if (particleObject) {
    const bool wasOn = particleObject->activeSelf();
    particleObject->setActive(true);
    // An object already on gets no fresh enable, so it is told to play instead.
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
