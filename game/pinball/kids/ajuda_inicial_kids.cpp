/*
 * Knocks the ball back on each hit, while a countdown started by onEnable() switches the whole
 * object off.
 */
#include "game/pinball/kids/ajuda_inicial_kids.h"

#include "game/shared/ball_tag.h"

namespace game {

using namespace engine;

void AjudaInicialKids::onEnable() { run(goAway()); }

Sequence AjudaInicialKids::goAway() {
  co_await seconds(kLifetime);
  object().setActive(false);
}

void AjudaInicialKids::onCollisionEnter3D(const Collision3D& collision) {
  if (!isBall(collision.gameObject.get())) return;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  if (RigidBody3D* b = collision.rigidbody.get()) {
    // Stopping the ball first keeps its arrival speed from weakening or bending the kick.
    b->stop();
    b->addForce({Random::range(impulseXmin, impulseXmax), impulseY, impulseZ}, ForceMode3D::Impulse);
  }
}

}  // namespace game
