/*
 * Turns ball contacts into a bounce sound scaled by the force of the impact, and the first touch
 * into switching off the help object.
 */
#include "game/pinball/table_pieces.h"

#include "game/shared/ball_tag.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;

void RubberBounce::onCollisionEnter3D(const Collision3D& collision) {
  if (!isBall(collision.gameObject.get()) || !soundClip || !audioSource) return;
  const float speed = std::abs(glm::dot(collision.relativeVelocity, collision.normal));
  const double now = Time::time();
  if (speed < minSpeed || (lastPlay_ >= 0 && now - lastPlay_ < minInterval)) return;
  lastPlay_ = now;
  // With the default settings a hit at 6 units a second plays at 0.35 + 0.65 * 0.5 = 0.675.
  audioSource->playOneShot(soundClip, std::clamp(0.35f + 0.65f * speed / fullSpeed, 0.35f, 1.0f));
}

void PinballHelp::update() {
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Began) {
      object().setActive(false);
      return;
    }
  }
}

}  // namespace game
