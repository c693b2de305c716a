/*
 * Applies one of two force modes to the ball's body if it has one; either way it then zeroes the
 * shared score and plays the sound.
 */
#include "game/pinball/saque.h"

#include "game/pinball/out.h"

namespace game {

using namespace engine;

void Saque::clickSaque() {
  RigidBody3D* body = ball ? ball->get<RigidBody3D>() : nullptr;
  if (body) {
    if (!soccerTable) {
      body->addExplosionForce(power, transform().position(), kPushRadius, 0.0f, ForceMode3D::Force);
    } else {
      body->addForce({Random::range(impulseXmin, impulseXmax), 0.0f, impulseZ}, ForceMode3D::Impulse);
    }
  }
  Out::PINBALL_POINTS = 0;
  if (soundClip) {
    if (auto* source = get<AudioSource>()) source->playOneShot(soundClip);
  }
}

}  // namespace game
