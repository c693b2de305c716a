#pragma once
// GenericComponent: a bumper or target that the ball bounces off. Each hit
// can kick the ball (an impulse, or else an explosion push away from the
// element), score with a points pop-up, swell the element and flash its
// colour for a quarter of a second, and switch on a saucer that then stays.
//
// Scene contract: on the element's object, with a solid collider; its
// settings name the drawn part that flashes, the part that swells (its own
// object when unset), the pop-up template, the sound and its player.

#include "engine/engine.h"

namespace game {

class GenericComponent : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::MeshRenderer3D> objectRenderer;  // the part whose colour flashes
  engine::Ref<engine::SceneObject> objectTransform;    // the part that swells; own object when unset
  engine::ClipPtr soundClip;
  engine::Ref<engine::AudioSource> audioSource;
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  bool POINTS_EFFECT = false;
  engine::Ref<engine::SceneObject> txtPointsTemplate;
  int points = 25;
  engine::Color pointsColor = engine::kWhite;
  bool SCALE_EFFECT = false;
  glm::vec3 addScale{0.0f};
  bool COLOR_EFFECT = false;
  engine::Color applyColor = engine::kWhite;
  bool DIRECTIONAL_IMPULSE = false;
  float forceX = 100.0f, forceZ = 100.0f;
  bool DIRECTIONAL_FORCE = false;
  float explosionForce = 400.0f;
  bool ACTIVAR_PLATILLO = false;
  engine::Ref<engine::SceneObject> platillo;

  static constexpr float kRestoreAfter = 0.25f;  // seconds

  void start() override;
  void onCollisionEnter3D(const engine::Collision3D& collision) override;

 private:
  engine::Sequence restore();
  glm::vec3 initScale{1.0f};
  engine::Color initColor = engine::kWhite;
};

}  // namespace game
