#pragma once
// Small behaviours of our own that make the table a table: the camera that
// keeps the whole table in view on any screen, the rubber that answers a
// hard bounce with a boing, and the opening help that the first touch puts
// away.

#include <vector>

#include "engine/engine.h"

namespace game {

// Keeps the table in view: on start and whenever the screen changes size it
// picks the narrowest field of view that shows every point of `bounds`
// inside the screen less the margins (fractions of the screen).
class TableCamera : public engine::Behaviour {
 public:
  std::vector<glm::vec3> bounds;  // world points that must be seen
  float marginTop = 0.04f, marginBottom = 0.02f, marginSides = 0.03f;

  void start() override;
  void lateUpdate() override;
  // The field of view (degrees) that fits `bounds` on a screen of that shape.
  float fittingFieldOfView(float aspect) const;

 private:
  void fit();
  int width_ = 0, height_ = 0;
};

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
