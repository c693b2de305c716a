#pragma once
// Lights and sparkles of the children's table, our own: a piece that lights
// up for a moment whenever the ball touches its object, the sparkles that
// burst over a taken star, and the gentle kick that wakes a ball that has
// come to rest.

#include "engine/engine.h"

namespace game {

class Out;

// Flashes a drawn part in `flashColour` for `time` seconds whenever the ball
// touches (or enters) its object; each touch starts its own flash.
class HitFlash : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  engine::Ref<engine::MeshRenderer3D> target;
  engine::Color flashColour = engine::kWhite;
  float time = 0.3f;

  void start() override;
  void onCollisionEnter3D(const engine::Collision3D& collision) override;
  void onTriggerEnter3D(engine::Collider3D& other) override;

 private:
  void flash();
  engine::Sequence restore();
  engine::Color rest_ = engine::kWhite;
  int flashes_ = 0;
};

// Confetti sparkles over a point of the 3D world: on a canvas object beside
// (and before) its ParticleSystem. Switching the object on, or the message
// "Play", places the emitter over `anchor` on the screen and bursts.
class WorldSparkles : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> anchor;  // the world object to sparkle over

  void awake() override;
  void onEnable() override;

 private:
  void place();
};

// On the ball: a ball that has rested (slower than `restSpeed`) for
// `restTime` seconds anywhere but the lane gets a gentle kick up the table,
// until the game is over.
class RestKick : public engine::Behaviour {
 public:
  engine::Ref<Out> drain;                  // no kicks once the game has ended
  glm::vec2 laneMin{0.0f}, laneMax{0.0f};  // the lane, in x and z: no kicks there
  float restSpeed = 0.2f;                  // units a second
  float restTime = 5.0f;                   // seconds
  float kick = 60.0f;                      // the impulse's size

  void fixedUpdate() override;
  int kicks() const { return kicks_; }

 private:
  float rested_ = 0.0f;
  int kicks_ = 0;
};

}  // namespace game
