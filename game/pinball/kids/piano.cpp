/*
 * Keeps a class-wide count of lowered keys that only a key's first hit raises; the key that brings
 * it to the set's size plays the tune and starts finish(), which lifts the whole set again. Later
 * hits on a lowered key still sound, push, score and light it, but stop at TOCADA before the
 * count. Because the count is static, it can serve one set of keys at a time.
 */
#include "game/pinball/kids/piano.h"

#include "game/shared/ball_tag.h"
#include "game/pinball/scoring.h"
#include "game/pinball/txt_points_script.h"

namespace game {

using namespace engine;

int Piano::numTeclasCollision = 0;
bool Piano::setChecked_ = false;

// Every key wakes when the scene starts: the set starts with no key down.
void Piano::awake() {
  numTeclasCollision = 0;
  setChecked_ = false;
}

void Piano::start() {
  if (SCALE_EFFECT) {
    if (!objectTransform) objectTransform = object();
    initScale = objectTransform->transform().localScale();
  }
  initPosition = transform().localPosition();
  if (sprite) spriteInitColor = rounded8(sprite->color());
  if (!objectTransform)
    Log::error("Piano on \"", object().path(), "\" has no moving part (objectTransform); the key cannot go down");
  if (!setChecked_) {
    // The flag is shared by the class, so the first key to start checks the count on behalf of the
    // whole set.
    setChecked_ = true;
    if (static_cast<int>(arrayTecles.size()) != TOTAL_TECLAS) {
      Log::error("Piano on \"", object().path(), "\": TOTAL_TECLAS is ", TOTAL_TECLAS, " but the set holds ", arrayTecles.size(),
                 " keys; the set is complete when its ", keysInSet(), " keys are down");
    }
  }
}

// The keys that complete the set: TOTAL_TECLAS, or the keys there are when
// the set holds another number (a set that could never be completed would
// leave its keys down for good).
int Piano::keysInSet() const {
  // With TOTAL_TECLAS at 6 and five keys listed this gives 5, a count the hits can reach; an empty
  // list leaves 6.
  if (arrayTecles.empty() || static_cast<int>(arrayTecles.size()) == TOTAL_TECLAS) return TOTAL_TECLAS;
  return static_cast<int>(arrayTecles.size());
}

void Piano::onCollisionEnter3D(const Collision3D& collision) {
  if (!isBall(collision.gameObject.get())) return;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  if (DIRECTIONAL_FORCE && collision.rigidbody) {
    collision.rigidbody->addExplosionForce(explosionForce, transform().position(), 5.0f, 0.0f, ForceMode3D::Force);
  }
  if (POINTS_EFFECT) {
    scorePoints(*this, points, txtPointsTemplate.get(), transform().position(), pointsColor);
  }
  if (SCALE_EFFECT && objectTransform) objectTransform->transform().setLocalScale(initScale + addScale);
  if (anim) anim->setEnabled(true);
  run(unlight());
  if (TOCADA) return;
  TOCADA = true;
  if (objectTransform) objectTransform->transform().setLocalPosition(initPosition + kPressed);
  numTeclasCollision += 1;
  if (numTeclasCollision == keysInSet()) {
    // Cleared while the keys are still down: their TOCADA flags keep them from being counted again
    // before finish() lifts them.
    numTeclasCollision = 0;
    if (soundClipFinish && audioSource) audioSource->playOneShot(soundClipFinish);
    run(finish());
  }
}

Sequence Piano::unlight() {
  co_await seconds(kLitTime);
  if (anim) anim->setEnabled(false);
  if (sprite) sprite->setColor(kWhite);
}

Sequence Piano::finish() {
  co_await seconds(kFinishWait);
  // The bonus rises where the sound player stands, which can be one spot for the whole row, or at
  // this key without a player.
  const glm::vec3 at = audioSource ? audioSource->transform().position() : transform().position();
  showPointsPopup(txtPointsTemplate.get(), at, kBonus, pointsColor, *this);
  for (const Ref<SceneObject>& key : arrayTecles) {
    if (Piano* p = key ? key->get<Piano>() : nullptr) p->RestartTeclaPiano();
  }
}

void Piano::RestartTeclaPiano() {
  if (SCALE_EFFECT && objectTransform) objectTransform->transform().setLocalScale(initScale);
  if (sprite) sprite->setColor(spriteInitColor);
  if (objectTransform) objectTransform->transform().setLocalPosition(initPosition);
  TOCADA = false;
}

}  // namespace game
