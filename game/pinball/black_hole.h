#pragma once
// BlackHole: a hole in the table. The ball rolling in is swallowed with a
// gulp, scores with a points pop-up, and is held still in the hole for one
// second; then it comes out at the exit with a pop, standing still or kicked
// on its way. The hole's front piece lights up the first time and stays.
//
// The ball is held still in the hole for the whole second (put back at the
// place it was swallowed on every physics step): left to itself, the table's
// slope would roll it out of the hole before it is due out.
//
// Scene contract: on a trigger collider over the hole; the exit is an object
// of its own, outside the hole's area.

#include "engine/engine.h"

namespace game {

class BlackHole : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> pointsTemplate;
  int points = 500;
  engine::Color pointsColor = engine::kWhite;
  engine::ClipPtr soundClipIn, soundClipOut;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::SceneObject> ball;               // carries the ball's RigidBody3D
  engine::Ref<engine::SceneObject> exitHoleTransform;  // where the ball comes out
  engine::Ref<engine::SceneObject> delantero;          // switched on when the ball falls in
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  bool DIRECTIONAL_IMPULSE = false;
  float forceX = 100.0f, forceZ = 100.0f;  // the exit kick

  static constexpr float kHoldTime = 1.0f;  // seconds

  void onTriggerEnter3D(engine::Collider3D& other) override;
  void fixedUpdate() override;

  bool holding() const { return holds_ > 0; }

 private:
  engine::Sequence release();
  void play(const engine::ClipPtr& clip);
  engine::RigidBody3D* ballBody() const;
  int holds_ = 0;  // entries whose second is not over yet
  glm::vec3 heldAt_{0.0f};
};

}  // namespace game
