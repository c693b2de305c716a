/*
 * Simulates a burst by hand, without the physics: Play creates the spark objects and records their
 * motion in sparks_, and lateUpdate moves, shrinks and fades them until their age reaches their
 * life.
 */
#include "game/breakout/brick_particles.h"

#include <algorithm>

namespace game {

using namespace engine;

// Unseeded, the generators of all bricks would start from the same default state and throw
// identical bursts.
void BrickParticles::awake() {
  // Its own generator, so a burst never changes the draws the game sees.
  rng_.seed(static_cast<uint32_t>(Random::range(0, 1 << 30)));
}

float BrickParticles::between(glm::vec2 range) { return std::uniform_real_distribution<float>(range.x, range.y)(rng_); }

void BrickParticles::Play() {
  const glm::vec3 scale = object().transform().lossyScale();
  for (int i = 0; i < count; ++i) {
    SceneObject& o = object().createChild("Spark");
    auto& sprite = o.add<SpriteRenderer>(spark);
    sprite.setColor(startColor);
    sprite.sortingOrder = 5;
    const float angle = between({0.0f, 6.2831853f});
    Spark s;
    s.object = o;
    s.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * between(speed);
    s.life = between(lifetime);
    // Sparks are children: undo the brick's own scale so their size is in metres.
    s.scale = between(size) * (spark ? sprite.pixelsPerUnit / std::max(1.0f, spark->size().x) : 1.0f);
    o.transform().setLocalScale({s.scale / std::max(scale.x, 1e-4f), s.scale / std::max(scale.y, 1e-4f), 1.0f});
    sparks_.push_back(s);
  }
}

void BrickParticles::lateUpdate() {
  if (sparks_.empty()) return;
  const float dt = Time::delta();
  const glm::vec3 scale = object().transform().lossyScale();
  for (Spark& s : sparks_) {
    SceneObject* o = s.object.get();
    if (!o) continue;
    s.age += dt;
    s.velocity.y -= gravity * dt;
    const glm::vec3 at = o->transform().position();
    o->transform().setPosition({at.x + s.velocity.x * dt, at.y + s.velocity.y * dt, at.z});
    const float left = std::max(0.0f, 1.0f - s.age / s.life);
    // At half its life a spark has left = 0.5, so it shows 0.4 + 0.3 = 0.7 of its size and half
    // its opacity.
    const float k = s.scale * (0.4f + 0.6f * left);
    o->transform().setLocalScale({k / std::max(scale.x, 1e-4f), k / std::max(scale.y, 1e-4f), 1.0f});
    // startColor is read afresh on each update, so changing it also recolours sparks already in
    // flight.
    if (auto* sprite = o->get<SpriteRenderer>())
      sprite->setColor({startColor.r, startColor.g, startColor.b, startColor.a * left});
    if (s.age >= s.life) destroy(o);
  }
  // Removal waits until the loop is over, as erasing inside it would break the iteration.
  std::erase_if(sparks_, [](const Spark& s) { return !s.object || s.age >= s.life; });
  invalidate();
}

}  // namespace game
