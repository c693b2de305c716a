#pragma once
// DetectaSaque: the area where the launch lane opens onto the table. While
// the serve control is up, the ball passing here has been served: the lid
// closes the lane behind it, the serve control and the lane's hint go away,
// a ding sounds and the serve scores. A ball that falls back before reaching
// it leaves the control up, to be served again.
//
// Scene contract: on a trigger collider across the lane's opening; its own
// sound player plays the ding.

#include "engine/engine.h"

namespace game {

class DetectaSaque : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> boundaryTapa;  // the lane's lid (optional)
  engine::Ref<engine::SceneObject> initButton;    // the serve control; the detector acts only while it is on
  engine::Ref<engine::SceneObject> newRecord;     // hidden when the ball leaves the lane
  int points = 100;
  engine::ClipPtr soundClip;  // optional
  bool soccerGame = false;

  void onTriggerEnter3D(engine::Collider3D& other) override;
};

}  // namespace game
