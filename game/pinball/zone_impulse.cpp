/*
 * Catches a ball that enters the trigger, launches it with an impulse and scores its points.
 */
#include "game/pinball/zone_impulse.h"

#include "game/shared/ball_tag.h"
#include "game/pinball/scoring.h"

namespace game {

using namespace engine;

void ZoneImpulse::onTriggerEnter3D(Collider3D& other) {
  if (!isBall(&other.object())) return;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  if (RigidBody3D* b = other.attachedRigidbody() ? other.attachedRigidbody() : other.object().get<RigidBody3D>()) {
    // Stopping first removes the speed the ball came in with, so the impulse alone decides how it
    // leaves.
    b->stop();
    b->teleport(transform().position());
    b->addForce({impulseX, impulseY, impulseZ}, ForceMode3D::Impulse);
  }
  // A zone that gives no points shows no pop-up.
  if (points != 0) scorePoints(*this, points, pointsTemplate.get(), transform().position(), pointsColor);
}

}  // namespace game
