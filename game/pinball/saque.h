#pragma once
// Saque: the serve. Sits behind the ball at the foot of the launch lane; the
// serve control calls clickSaque, which pushes the ball up the lane (an
// explosion push from this object, or on a football table an impulse with
// a random sideways part), clears the score and plays the serve sound.
//
// Scene contract: on an object behind the ball; its own sound player plays
// the serve sound.

#include "engine/engine.h"

namespace game {

class Saque : public engine::Behaviour {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> ball;  // carries the ball's RigidBody3D
  float power = 10000.0f;                 // the push's strength
  bool soccerTable = false;               // give the impulse below instead of the push
  float impulseXmin = 0.0f, impulseXmax = 0.0f, impulseZ = 0.0f;
  engine::ClipPtr soundClip;  // optional

  static constexpr float kPushRadius = 5.0f;

  void clickSaque();
};

}  // namespace game
