/*
 * Turns the ball's entry into a pressed switch, a score and a visible star group, with a timed
 * sequence to raise the switch.
 */
#include "game/pinball/space/active_star.h"

#include "game/shared/ball_tag.h"
#include "game/pinball/scoring.h"

namespace game {

using namespace engine;

void ActiveStar::start() { initPos = transform().position(); }

void ActiveStar::onTriggerEnter3D(Collider3D& other) {
  if (!isBall(&other.object())) return;
  // Measured from the start position, so entering again while pressed sinks it no deeper.
  const glm::vec3 pressed = initPos - glm::vec3(0, kPressDepth, 0);
  transform().setPosition(pressed);
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  if (starsObjects) {
    // A group already out keeps its taken stars hidden.
    if (!starsObjects->activeSelf()) {
      for (const Ref<SceneObject>& star : stars) {
        if (star) star->setActive(true);
      }
    }
    starsObjects->setActive(true);
  }
  run(popUp());
  scorePoints(*this, points, txtPointsTemplate.get(), pressed, pointsColor);
}

Sequence ActiveStar::popUp() {
  co_await seconds(kPressTime);
  transform().setPosition(initPos);
}

}  // namespace game
