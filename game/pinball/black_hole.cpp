/*
 * Swallows the ball, scores it and holds it for kHoldTime before sending it out: entering the
 * trigger records the spot, fixedUpdate pins the ball there, and release frees it.
 */
#include "game/pinball/black_hole.h"

#include "game/shared/ball_tag.h"
#include "game/pinball/scoring.h"

namespace game {

using namespace engine;

RigidBody3D* BlackHole::ballBody() const { return ball ? ball->get<RigidBody3D>() : nullptr; }

void BlackHole::play(const ClipPtr& clip) {
  if (clip && audioSource) audioSource->playOneShot(clip);
}

void BlackHole::onTriggerEnter3D(Collider3D& other) {
  if (!isBall(&other.object())) return;
  play(soundClipIn);
  scorePoints(*this, points, pointsTemplate.get(), transform().position(), pointsColor);
  if (RigidBody3D* b = ballBody()) {
    b->stop();
    heldAt_ = b->position();
  }
  if (delantero) delantero->setActive(true);
  // Counted because every entry starts its own release; the ball is pinned while the count is
  // above zero.
  ++holds_;
  run(release());
}

// Before each physics step: the held ball stays where it was swallowed.
void BlackHole::fixedUpdate() {
  if (holds_ <= 0) return;
  if (RigidBody3D* b = ballBody()) {
    b->teleport(heldAt_);
    b->stop();
  }
}

Sequence BlackHole::release() {
  co_await seconds(kHoldTime);
  // Dropped before the ball moves, or fixedUpdate would go on pulling it back to heldAt_.
  --holds_;
  play(soundClipOut);
  RigidBody3D* b = ballBody();
  if (!b) co_return;
  b->stop();
  if (exitHoleTransform) b->teleport(exitHoleTransform->transform().position());
  if (DIRECTIONAL_IMPULSE) b->addForce({forceX, 0.0f, forceZ}, ForceMode3D::Impulse);
}

}  // namespace game
