/*
 * Pulls a rigid body with a Box2D mouse joint whose other end is the world's ground body.
 * Component and body can come into play in either order, so each one's onEnable() calls make(),
 * which waits until both are ready. While the joint exists, the body calls applySettings() before
 * every step, which is how changes to the public fields take effect.
 */
#include "engine/physics2d/target_joint2d.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/physics_world2d.h"
#include "engine/physics2d/rigid_body2d.h"
#include "engine/physics2d/units2d.h"

namespace engine {

using physics2d::finite;
using physics2d::toB2;

TargetJoint2D::TargetJoint2D(const TargetJoint2D& other)
    : Behaviour(other), maxForce(other.maxForce), frequency(other.frequency), dampingRatio(other.dampingRatio),
      target_(other.target_), targetSet_(other.targetSet_) {}

void TargetJoint2D::onEnable() {
  body_ = get<RigidBody2D>();
  if (!body_) {
    Log::error(object().path(), ": a target joint needs a rigid body on its object; it does nothing");
    return;
  }
  make();  // or, when the body is not in play yet, it makes the joint when it comes in
}

void TargetJoint2D::onDisable() { release(); }

void TargetJoint2D::setTarget(glm::vec2 worldPoint) {
  if (!finite(worldPoint)) {
    Log::error(object().path(), ": target is not a finite number; ignored");
    return;
  }
  target_ = worldPoint;
  targetSet_ = true;
  // With no joint yet the target is only stored; make() applies it through applySettings().
  if (joint_) joint_->SetTarget(toB2(body_->world()->toMetres(target_)));
}

void TargetJoint2D::make() {
  if (joint_ || !body_ || !body_->inWorld()) return;
  PhysicsWorld2D& world = *body_->world();
  if (!targetSet_) {
    target_ = body_->position();
    targetSet_ = true;
  }
  b2MouseJointDef def;
  def.bodyA = &world.ground();
  def.bodyB = body_->b2();
  // The joint holds the body by its centre; the target is set after.
  def.target = body_->b2()->GetPosition();
  def.collideConnected = true;
  joint_ = static_cast<b2MouseJoint*>(world.b2().CreateJoint(&def));
  // Also sets the real target. Given in the definition, it would have become the point where the
  // body is held.
  applySettings();
}

void TargetJoint2D::release() {
  if (!joint_) return;
  // When the world is gone its joints went with it, and only the pointer is cleared.
  if (body_ && body_->world()) body_->world()->b2().DestroyJoint(joint_);
  joint_ = nullptr;
}

void TargetJoint2D::applySettings() {
  if (!joint_) return;
  PhysicsWorld2D& world = *body_->world();
  // A maxForce of 1000 at 100 world units a metre is 10 newtons; a value that is not finite leaves
  // the last one in place.
  if (finite(maxForce)) joint_->SetMaxForce(std::max(0.0f, maxForce) / world.worldUnitsPerMetre());
  float stiffness = 0.0f, damping = 0.0f;
  if (finite(frequency) && finite(dampingRatio)) {
    // The result depends on the bodies' masses, so it is worked out afresh each time.
    b2LinearStiffness(stiffness, damping, std::max(0.0f, frequency), std::max(0.0f, dampingRatio), joint_->GetBodyA(),
                      joint_->GetBodyB());
    joint_->SetStiffness(stiffness);
    joint_->SetDamping(damping);
  }
  const b2Vec2 target = toB2(world.toMetres(target_));
  // Setting a target wakes the body, so an unchanged one is left alone to let it sleep.
  if (!(target == joint_->GetTarget())) joint_->SetTarget(target);
}

}  // namespace engine
