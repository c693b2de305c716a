/*
 * Flashes a target's colour when the ball touches this object. Places sparkles at a world anchor's
 * screen position when enabled or told to play. Pushes a ball that has stayed slow outside the
 * lane, timing the rest in physics steps.
 */
#include "game/pinball/table_lights.h"

#include <cmath>

#include "game/shared/ball_tag.h"
#include "game/pinball/out.h"

namespace game {

using namespace engine;

void HitFlash::start() {
  if (target) rest_ = target->color();
}

void HitFlash::onCollisionEnter3D(const Collision3D& collision) {
  if (isBall(collision.gameObject.get())) flash();
}

void HitFlash::onTriggerEnter3D(Collider3D& other) {
  if (isBall(&other.object())) flash();
}

void HitFlash::flash() {
  if (!target) return;
  target->setColor(flashColour);
  ++flashes_;
  run(restore());
}

Sequence HitFlash::restore() {
  co_await seconds(time);
  // Overlapping hits share one count: after two, the first restore leaves 1 and the colour stays,
  // and the second brings back rest_.
  if (--flashes_ == 0 && target) target->setColor(rest_);
}

void WorldSparkles::awake() {
  on("Play", [this](const Message&) {
    place();
    if (auto* particles = get<ParticleSystem>()) particles->emit(particles->burstOnEnable);
  });
}

void WorldSparkles::onEnable() { place(); }

void WorldSparkles::place() {
  Camera* cam = Camera::main();
  if (!cam || !anchor) return;
  const glm::vec3 s = cam->worldToScreenPoint(anchor->transform().position());
  transform().setPosition({s.x, s.y, 0.0f});
}

void RestKick::fixedUpdate() {
  auto* body = get<RigidBody3D>();
  if (!body || (drain && drain->stopped())) return;
  const glm::vec3 p = body->position();
  // The bounds are flat: their y holds world z.
  const bool inLane = p.x >= laneMin.x && p.x <= laneMax.x && p.z >= laneMin.y && p.z <= laneMax.y;
  if (inLane || glm::length(body->velocity()) >= restSpeed) {
    rested_ = 0.0f;
    return;
  }
  rested_ += Time::fixedDelta();
  if (rested_ < restTime) return;
  rested_ = 0.0f;
  ++kicks_;
  const float sideways = Random::range(-0.4f, 0.4f);
  // Normalised, so the sideways draw turns the push but leaves its strength at kick.
  body->addForce(glm::normalize(glm::vec3(sideways, 0.0f, 1.0f)) * kick, ForceMode3D::Impulse);
}

}  // namespace game
