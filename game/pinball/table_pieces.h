#pragma once
// Small behaviours of our own that make the table a table: the rubber that
// answers a hard bounce with a boing, and the opening help that the first
// touch puts away.

#include "engine/engine.h"

namespace game {

// A rubber edge: the ball hitting it faster than `minSpeed` plays the boing,
// louder the harder it hits, at most once every `minInterval` seconds.
class RubberBounce : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  engine::ClipPtr soundClip;
  engine::Ref<engine::AudioSource> audioSource;
  float minSpeed = 1.5f;      // units a second, along the contact's normal
  float fullSpeed = 12.0f;    // at or above this, full volume
  float minInterval = 0.08f;  // seconds

  void onCollisionEnter3D(const engine::Collision3D& collision) override;

 private:
  double lastPlay_ = -1.0;
};

// The opening help: it goes away at the first touch anywhere.
class PinballHelp : public engine::Behaviour {
 public:
  void update() override;
};

}  // namespace game
