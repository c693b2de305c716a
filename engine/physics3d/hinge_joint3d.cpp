/*
 * Registers the joint with the physics world, which makes, drives and frees the Bullet constraint,
 * and reads the angle and speed back in degrees.
 */
#include "engine/physics3d/hinge_joint3d.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics_world3d.h"
#include "engine/physics3d/rigid_body3d.h"

namespace engine {

HingeJoint3D::~HingeJoint3D() = default;

void HingeJoint3D::setMotor(const JointMotor3D& m) {
  // A NaN never equals itself, so the world's check for changed settings would wake it at every
  // step.
  if (!std::isfinite(m.targetVelocity) || !std::isfinite(m.force)) {
    Log::error("HingeJoint3D on \"", object().path(), "\": motor target velocity ", m.targetVelocity, " or force ", m.force,
               " is not finite; ignored");
    return;
  }
  motor_ = m;
}

glm::vec3 HingeJoint3D::worldAxis() const {
  const glm::vec3 a = transform().rotation() * axis;
  const float len = glm::length(a);
  // Too short an axis can't be normalised, so world up stands in.
  return len > 1e-6f ? a / len : glm::vec3(0, 1, 0);
}

// Bullet's angle runs the other way: -0.5 radians there is about 28.6 degrees here.
float HingeJoint3D::angle() const { return constraint_ ? -glm::degrees(constraint_->getHingeAngle()) : 0.0f; }

float HingeJoint3D::velocity() const {
  if (!constraint_ || !own_ || !other_ || !own_->bullet() || !other_->bullet()) return 0.0f;
  const btVector3 a = toBt(worldAxis());
  const float w = (own_->bullet()->getAngularVelocity() - other_->bullet()->getAngularVelocity()).dot(a);
  return glm::degrees(w);
}

void HingeJoint3D::onEnable() { PhysicsWorld3D::of(object())->add(*this); }

void HingeJoint3D::onDisable() {
  if (PhysicsWorld3D* w = Physics3D::existing()) w->remove(*this);
}

void HingeJoint3D::onDestroy() {
  // If onDisable already took the joint out, remove() finds no entry and only wakes the world.
  if (PhysicsWorld3D* w = Physics3D::existing()) w->remove(*this);
}

}  // namespace engine
