#pragma once
// HingeJoint3D: hangs the body on its object from another body (the
// connected body), free to turn about one axis through one point, like a
// door or a pinball flipper. The angle is 0 where the two bodies stood when
// the joint was made and grows as the joint's body turns about `axis`
// (right-handed about the axis, in degrees).
//
// Limits keep the angle between `limits.min` and `limits.max`. The spring
// pulls the angle towards `spring.targetPosition` with a torque of
// spring.spring × the difference (per degree), less spring.damper × the
// turning speed (per degree a second). The motor drives the turning speed
// towards `motor.targetVelocity` (degrees a second) using at most
// `motor.force` of torque; with `motor.freeSpin` it only speeds the body up,
// never brakes it. Spring and motor both act when both are on; a motor of
// force 0 does nothing, so the spring then brings the body back.
//
// A joint without a connected body, or on an object with no body, logs one
// line and does nothing. Used by the pinball's four flippers.

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class btHingeConstraint;

namespace engine {

class RigidBody3D;

struct JointMotor3D {
  float targetVelocity = 0.0f;  // degrees a second
  float force = 0.0f;           // the most torque the motor may use
  bool freeSpin = false;
};

struct JointLimits3D {
  float min = 0.0f;  // degrees
  float max = 0.0f;
};

struct JointSpring3D {
  float spring = 0.0f;          // torque per degree away from the target
  float damper = 0.0f;          // torque per degree a second
  float targetPosition = 0.0f;  // degrees
};

class HingeJoint3D : public Behaviour {
 public:
  HingeJoint3D() = default;
  // A copy (a cloned object) starts unmade.
  HingeJoint3D(const HingeJoint3D& other)
      : Behaviour(other), connectedBody(other.connectedBody), anchor(other.anchor), axis(other.axis), useLimits(other.useLimits),
        limits(other.limits), useSpring(other.useSpring), spring(other.spring), useMotor(other.useMotor), motor_(other.motor_) {}
  ~HingeJoint3D() override;

  Ref<RigidBody3D> connectedBody;
  glm::vec3 anchor{0.0f};   // the pivot, local to the joint's object
  glm::vec3 axis{0, 1, 0};  // local to the joint's object
  bool useLimits = false;
  JointLimits3D limits;
  bool useSpring = false;
  JointSpring3D spring;
  bool useMotor = false;

  const JointMotor3D& motor() const { return motor_; }
  // Takes effect on the next physics step. Values that are not finite are logged and ignored.
  void setMotor(const JointMotor3D& m);

  // Degrees and degrees a second, as defined above; 0 while the joint is not made.
  float angle() const;
  float velocity() const;
  bool made() const { return constraint_ != nullptr; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld3D;
  JointMotor3D motor_;
  btHingeConstraint* constraint_ = nullptr;  // owned by the world
  RigidBody3D* own_ = nullptr;
  RigidBody3D* other_ = nullptr;
  glm::vec3 worldAxis() const;
  bool reported_ = false;
};

}  // namespace engine
