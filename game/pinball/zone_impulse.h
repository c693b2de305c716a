#pragma once
// ZoneImpulse: a kick zone. The ball rolling into it is caught on the zone's
// centre and fired off in a fixed direction, with a whoosh and, when it
// scores, a points pop-up.
//
// Scene contract: on a trigger collider; its centre stands at the ball's
// height above the table.

#include "engine/engine.h"

namespace game {

class ZoneImpulse : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> pointsTemplate;
  int points = 10;
  engine::Color pointsColor = engine::kWhite;
  engine::ClipPtr soundClip;
  engine::Ref<engine::AudioSource> audioSource;
  float impulseX = 0.0f, impulseY = 0.0f, impulseZ = 0.0f;  // the kick

  void onTriggerEnter3D(engine::Collider3D& other) override;
};

}  // namespace game
