/*
 * Answers a ball's hit at once with sound, push, points and effects, then undoes the swelling and
 * the flash from a timed sequence. start() has to record the resting scale and colour beforehand,
 * because both the hit and restore() work from them.
 */
#include "game/pinball/generic_component.h"

#include "game/shared/ball_tag.h"
#include "game/pinball/scoring.h"

namespace game {

using namespace engine;

void GenericComponent::start() {
  if (SCALE_EFFECT) {
    if (!objectTransform) objectTransform = object();
    initScale = objectTransform->transform().localScale();
  }
  if (COLOR_EFFECT && objectRenderer) initColor = objectRenderer->color();
}

void GenericComponent::onCollisionEnter3D(const Collision3D& collision) {
  if (!isBall(collision.gameObject.get())) return;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  if (RigidBody3D* ball = collision.rigidbody.get()) {
    if (DIRECTIONAL_IMPULSE) {
      ball->addForce({forceX, 0.0f, forceZ}, ForceMode3D::Impulse);
    } else if (DIRECTIONAL_FORCE) {
      ball->addExplosionForce(explosionForce, transform().position(), 5.0f, 0.0f, ForceMode3D::Force);
    }
  }
  if (POINTS_EFFECT) {
    scorePoints(*this, points, txtPointsTemplate.get(), transform().position(), pointsColor);
  }
  // Built from the resting scale, not the current one, so quick repeated hits do not add up: 1
  // plus 0.25 stays 1.25 however often the ball strikes.
  if (SCALE_EFFECT && objectTransform) objectTransform->transform().setLocalScale(initScale + addScale);
  if (COLOR_EFFECT && objectRenderer) objectRenderer->setColor(applyColor);
  if (ACTIVAR_PLATILLO && platillo && !platillo->activeSelf()) platillo->setActive(true);
  run(restore());
}

Sequence GenericComponent::restore() {
  co_await seconds(kRestoreAfter);
  if (SCALE_EFFECT && objectTransform) objectTransform->transform().setLocalScale(initScale);
  if (COLOR_EFFECT && objectRenderer) objectRenderer->setColor(initColor);
}

}  // namespace game
