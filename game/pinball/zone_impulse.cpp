#include "game/pinball/zone_impulse.h"

#include "game/pinball/ball_tag.h"
#include "game/pinball/out.h"
#include "game/pinball/txt_points_script.h"

namespace game {

using namespace engine;

void ZoneImpulse::onTriggerEnter3D(Collider3D& other) {
  if (!isBall(&other.object())) return;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  Out::PinballAddPoints(points);
  if (RigidBody3D* b = other.attachedRigidbody() ? other.attachedRigidbody() : other.object().get<RigidBody3D>()) {
    b->stop();
    b->teleport(transform().position());
    b->addForce({impulseX, impulseY, impulseZ}, ForceMode3D::Impulse);
  }
  if (points != 0) {
    showPointsPopup(pointsTemplate.get(), transform().position() + glm::vec3(0, 2.0f, 0), points, pointsColor, *this);
  }
}

}  // namespace game
