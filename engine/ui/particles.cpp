/*
 * Simulates short-lived coloured quads and draws them as one triangle list. The burst and the
 * steady stream both end in spawn(), which holds the cap; lateUpdate() then ages, moves and
 * removes particles, and draw() only reads them. The generator is seeded on waking, so that has to
 * come before the first emission for a run to follow the seed.
 */
#include "engine/ui/particles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/motion.h"

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kShortSide = 0.55f;
// A strip seen edge-on still shows a sliver, so it never blinks out.
constexpr float kMinTumbleWidth = 0.2f;
}  // namespace

float ParticleSystem::draw01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

float ParticleSystem::between(glm::vec2 range) { return range.x + (range.y - range.x) * draw01(); }

void ParticleSystem::awake() { rng_.seed(static_cast<uint32_t>(Random::range(0, std::numeric_limits<int>::max()))); }

void ParticleSystem::onEnable() {
  particles_.clear();
  emitCarry_ = 0.0f;
  emitLeft_ = std::max(0.0f, emitDuration);
  emit(burstOnEnable);
}

void ParticleSystem::onDisable() { clear(); }

void ParticleSystem::clear() {
  if (particles_.empty()) return;
  particles_.clear();
  invalidate();
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  // Rounding up keeps a small burst visible: a count of 1 still gives 1.
  if (motion::less()) count = static_cast<int>(std::ceil(static_cast<float>(count) * motion::kParticleShare));
  spawn(count);
}

void ParticleSystem::spawn(int count) {
  // The sizes are unsigned, so the comparison comes first: with the cap lowered below the number
  // alive, a plain subtraction would wrap to a huge room.
  const size_t room = maxParticles > particles_.size() ? maxParticles - particles_.size() : 0;
  const size_t n = std::min(room, static_cast<size_t>(count));
  for (size_t i = 0; i < n; ++i) {
    Particle p;
    p.position = {(draw01() - 0.5f) * emitArea.x, (draw01() - 0.5f) * emitArea.y};
    // With direction 90 and spread 30, draws of 0, 0.5 and nearly 1 give 60, 90 and nearly 120
    // degrees.
    const float heading = (direction + (draw01() * 2.0f - 1.0f) * spread) * kDegrees;
    p.velocity = glm::vec2(std::cos(heading), std::sin(heading)) * between(speed);
    p.angle = draw01() * 360.0f;
    p.spinRate = between(spin);
    p.tumble = draw01() * 6.2831853f;
    p.tumbleRate = 3.0f + draw01() * 7.0f;
    p.length = between(size);
    p.life = std::max(0.05f, between(lifetime));
    // The modulo keeps the index in range should rounding bring the product up to the number of
    // colours.
    p.color = colors.empty() ? kWhite : colors[static_cast<size_t>(draw01() * static_cast<float>(colors.size())) % colors.size()];
    particles_.push_back(p);
  }
  if (n > 0) invalidate();
}

void ParticleSystem::lateUpdate() {
  const float dt = Time::delta();
  if (emitLeft_ > 0.0f && emitRate > 0.0f) {
    // The last frame of the stream counts only the time left: with 0.01 s left and a 0.03 s frame,
    // 0.01 s of particles.
    const float span = std::min(dt, emitLeft_);
    emitLeft_ -= span;
    emitCarry_ += span * emitRate * (motion::less() ? motion::kParticleShare : 1.0f);
    const int whole = static_cast<int>(emitCarry_);
    // The fraction carries over, so slow rates still emit: 25 a second at 0.02 s a frame owes 0.5,
    // one particle every second frame.
    emitCarry_ -= static_cast<float>(whole);
    // Calls spawn() rather than emit(), which would apply the reduced-motion share a second time.
    spawn(whole);
  }
  if (particles_.empty() || dt <= 0.0f) return;
  // An exponential makes the slowing independent of frame length: two half steps multiply to the
  // same factor as one whole step.
  const float slow = std::exp(-drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity *= slow;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.spinRate * dt;
    p.tumble += p.tumbleRate * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Also reached when the last particle has just been erased, so its final image is cleared from
  // the screen.
  invalidate();
}

// All particles in one draw call, each a quad of its own colour.
void ParticleSystem::draw(Renderer& renderer) const {
  if (particles_.empty()) return;
  const Color tint = drawnColor();
  if (tint.a <= 0.0f) return;
  const glm::mat4 m = transform().worldMatrix();
  vertices_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    const float left = p.life - p.age;
    const float alpha = fadeTime > 0.0f ? std::clamp(left / fadeTime, 0.0f, 1.0f) : 1.0f;
    Color c = p.color * tint;
    c.a *= alpha;
    if (c.a <= 0.0f) continue;
    // A length of 40 gives a width of 22 face-on and 4.4 edge-on.
    const float halfW = 0.5f * p.length * kShortSide * std::max(kMinTumbleWidth, std::abs(std::cos(p.tumble)));
    const float halfH = 0.5f * p.length;
    const float ca = std::cos(p.angle * kDegrees), sa = std::sin(p.angle * kDegrees);
    const glm::vec2 ax{ca * halfW, sa * halfW}, ay{-sa * halfH, ca * halfH};
    const glm::vec2 local[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay};
    const int first = static_cast<int>(vertices_.size());
    for (const glm::vec2& corner : local) vertices_.push_back({glm::vec2(m * glm::vec4(corner, 0.0f, 1.0f)), c});
    // Two triangles share the diagonal from corner 0 to corner 2; the second quad uses 4, 5, 6 and
    // 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
  }
  renderer.drawColoredTriangles(vertices_, indices_);
}

}  // namespace engine
