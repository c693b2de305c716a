#pragma once
// Piano: one key of the children's table's piano. The ball hitting a key
// plays its note, nudges the ball off, scores with a pop-up and lights the
// key for three seconds; the first hit also presses the key down into the
// table. When every key of the set is down, the finishing tune plays, and
// three seconds later a big bonus pop-up (+25000, shown but not scored)
// rises and every key comes back up.
//
// Scene contract: on the key's object, with its solid collider. The key's
// parent is turned so that the key's local +z points down into the table:
// pressing a key moves it 0.5 along its local z. `anim` lights the key (its
// animation player, switched on while lit); `sprite` is the key's picture.

#include <vector>

#include "engine/engine.h"

namespace game {

class Piano : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> objectTransform;  // the moving part; own object with SCALE_EFFECT when unset
  engine::ClipPtr soundClip;                         // the key's note
  engine::ClipPtr soundClipFinish;                   // the tune when the set is complete
  engine::Ref<engine::AudioSource> audioSource;
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  bool POINTS_EFFECT = false;
  engine::Ref<engine::SceneObject> txtPointsTemplate;
  int points = 25;
  engine::Color pointsColor = engine::kWhite;
  bool SCALE_EFFECT = false;
  glm::vec3 addScale{0.0f};
  bool DIRECTIONAL_FORCE = false;
  float explosionForce = 400.0f;
  engine::Ref<engine::Behaviour> anim;         // switched on while the key is lit
  engine::Ref<engine::MeshRenderer3D> sprite;  // the key's picture
  int TOTAL_TECLAS = 6;
  std::vector<engine::Ref<engine::SceneObject>> arrayTecles;  // every key of the set

  bool TOCADA = false;  // the key is down (hit since the last reset)
  // Class-wide: keys of the set that are down.
  static int numTeclasCollision;

  static constexpr int kBonus = 25000;
  static constexpr float kLitTime = 3.0f;     // seconds
  static constexpr float kFinishWait = 3.0f;  // seconds from the last key to the bonus
  static constexpr glm::vec3 kPressed{0.0f, 0.0f, 0.5f};

  void awake() override;
  void start() override;
  void onCollisionEnter3D(const engine::Collision3D& collision) override;

  // Puts this key back up.
  void RestartTeclaPiano();

 private:
  int keysInSet() const;
  engine::Sequence unlight();
  engine::Sequence finish();
  glm::vec3 initScale{1.0f};
  glm::vec3 initPosition{0.0f};
  engine::Color spriteInitColor = engine::kWhite;  // 8 bits a channel (rounded8)
  static bool setChecked_;
};

}  // namespace game
