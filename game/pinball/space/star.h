#pragma once
// Star: one of a group of stars the ball collects. A star taken chimes,
// scores with a pop-up and a burst of sparkles, and goes; when the last of
// the group is taken the group goes too, until the switch brings it back.
//
// Scene contract: on a trigger collider, a child of the group object.

#include "engine/engine.h"

namespace game {

class Star : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> pointsTemplate;
  int points = 1000;
  engine::Color pointsColor = engine::kWhite;
  engine::Ref<engine::SceneObject> starsObjects;    // the group
  engine::Ref<engine::SceneObject> particleObject;  // optional: sparkles switched on and played
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  int TOTAL_OBJETOS = 6;
  engine::ClipPtr soundClip;
  engine::Ref<engine::AudioSource> audioSource;

  // Class-wide: stars of the group taken so far.
  static int numStarsCollision;

  void start() override;
  void onTriggerEnter3D(engine::Collider3D& other) override;
};

}  // namespace game
