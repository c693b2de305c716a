#pragma once
// The four flippers. Each hangs on a hinge joint with a motor; while it is
// held the motor swings it up at `targetVel` with up to `power` of torque,
// and when let go the motor lets go too (force 0) and the hinge's spring and
// the table's slope bring it back down. Each press sounds once. The motor is
// written on every frame.
//
// A flipper is held while a finger (the platform's own touches, not the
// touch dispatcher) lies on its side of the screen in the phase began, moved
// or stationary, or while the axis "Horizontal" (the arrow keys) points its
// way. Half the screen is its width in pixels divided by 2, rounded down; a
// touch exactly on it raises no flipper:
//
//   PaddleLeft        x < half      Horizontal < 0
//   PaddleLeftSmall   x > half      Horizontal < 0
//   PaddleRight       x > half      Horizontal > 0
//   PaddleRightSmall  x > half      Horizontal > 0
//
// The hinge joint and a copy of its motor are class-wide (one of each a
// class), so a scene holds at most one flipper of each class.
//
// Scene contract: on the flipper's object, beside its RigidBody3D, its
// HingeJoint3D (to the table's body) and its AudioSource.

#include "engine/engine.h"

namespace game {

template <class Side>
class Paddle : public engine::Behaviour {
 public:
  // ---- settings ----
  float targetVel = 400.0f;   // degrees a second while held up
  float power = 3000.0f;      // the most torque the motor may use while held up
  engine::ClipPtr soundClip;  // the flip sound, once a press (optional)

  // Class-wide: the flipper's hinge and a copy of its motor settings.
  static inline engine::Ref<engine::HingeJoint3D> hinge;
  static inline engine::JointMotor3D motor;

  void start() override {
    audio_ = get<engine::AudioSource>();
    hinge = get<engine::HingeJoint3D>();
    if (!hinge) return;
    motor = hinge->motor();
    motor.force = 0.0f;
    motor.targetVelocity = 90.0f;
    motor.freeSpin = false;
    hinge->setMotor(motor);
    hinge->useMotor = true;
  }

  void update() override {
    const bool held = isHeld();
    if (held && playSound && soundClip) {
      if (audio_) audio_->playOneShot(soundClip);
      playSound = false;
    }
    motor.force = held ? power : 0.0f;
    motor.targetVelocity = targetVel;
    motor.freeSpin = false;
    if (!held) playSound = true;
    if (!hinge) return;
    hinge->setMotor(motor);
    hinge->useMotor = true;
  }

  // Whether the touches or the axis hold this flipper up this frame.
  static bool isHeld() {
    const int half = engine::Screen::width() / 2;
    for (const engine::Touch& t : engine::Input::touches()) {
      const bool down = t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
                        t.phase == engine::TouchPhase::Stationary;
      if (down && Side::raisedByTouch(t.position.x, static_cast<float>(half))) return true;
    }
    return Side::raisedByAxis(engine::Input::axis("Horizontal"));
  }

 private:
  engine::Ref<engine::AudioSource> audio_;
  bool playSound = true;
};

class PaddleLeft : public Paddle<PaddleLeft> {
 public:
  static bool raisedByTouch(float x, float half) { return x < half; }
  static bool raisedByAxis(float axis) { return axis < 0.0f; }
};

class PaddleLeftSmall : public Paddle<PaddleLeftSmall> {
 public:
  static bool raisedByTouch(float x, float half) { return x > half; }
  static bool raisedByAxis(float axis) { return axis < 0.0f; }
};

class PaddleRight : public Paddle<PaddleRight> {
 public:
  static bool raisedByTouch(float x, float half) { return x > half; }
  static bool raisedByAxis(float axis) { return axis > 0.0f; }
};

class PaddleRightSmall : public Paddle<PaddleRightSmall> {
 public:
  static bool raisedByTouch(float x, float half) { return x > half; }
  static bool raisedByAxis(float axis) { return axis > 0.0f; }
};

}  // namespace game
