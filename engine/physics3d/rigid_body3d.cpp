/*
 * Keeps the settings of one body and passes changes on to the physics world, which owns the Bullet
 * body behind body_; that pointer is null while the component is outside the world. A setter
 * stores its value first, then the world writes it to the body in place or, for a new body type,
 * makes the body again. Velocities and impulses go straight to Bullet and are dropped when there
 * is no body, while Force-mode pushes gather in pendingForce_ for the coming fixed step.
 */
#include "engine/physics3d/rigid_body3d.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics_world3d.h"

namespace engine {

RigidBody3D::~RigidBody3D() = default;

bool RigidBody3D::checked(glm::vec3 v, const char* what) const {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::error("RigidBody3D on \"", object().path(), "\": ", what, " (", v.x, ", ", v.y, ", ", v.z, ") is not finite; ignored");
  return false;
}

bool RigidBody3D::checked(float v, const char* what) const {
  if (std::isfinite(v)) return true;
  Log::error("RigidBody3D on \"", object().path(), "\": ", what, " ", v, " is not finite; ignored");
  return false;
}

// Looks the world up with existing(), and only when there is a body, so a setter used outside the
// world just stores its field and makes no world.
void RigidBody3D::settingsChanged() {
  if (PhysicsWorld3D* w = body_ ? Physics3D::existing() : nullptr) w->applySettings(*this);
}

void RigidBody3D::setMass(float kilograms) {
  if (!checked(kilograms, "mass")) return;
  if (kilograms <= 0.0f) {
    Log::error("RigidBody3D on \"", object().path(), "\": mass ", kilograms, " is not positive; ignored");
    return;
  }
  mass_ = kilograms;
  settingsChanged();
}

void RigidBody3D::setGravityScale(float scale) {
  if (!checked(scale, "gravity scale")) return;
  gravityScale_ = scale;
  settingsChanged();
}

void RigidBody3D::setLinearDamping(float rate) {
  if (!checked(rate, "linear damping")) return;
  // A negative rate is raised to 0, not refused: −0.5 is stored as 0.
  linearDamping_ = std::max(0.0f, rate);
  settingsChanged();
}

void RigidBody3D::setAngularDamping(float rate) {
  if (!checked(rate, "angular damping")) return;
  angularDamping_ = std::max(0.0f, rate);
  settingsChanged();
}

void RigidBody3D::setContinuousCollision(bool on) {
  continuousCollision_ = on;
  settingsChanged();
}

void RigidBody3D::setBodyType(BodyType3D type) {
  if (type == type_) return;
  type_ = type;
  if (PhysicsWorld3D* w = body_ ? Physics3D::existing() : nullptr) w->rebuild(*this);
}

void RigidBody3D::onEnable() { PhysicsWorld3D::of(object())->add(*this); }

void RigidBody3D::onDisable() {
  // The world is dropped before its scene is unloaded, so it may be gone by now: existing() then
  // gives null, where of() would make a new one.
  if (PhysicsWorld3D* w = Physics3D::existing()) w->remove(*this);
  // Force gathered before the switch-off must not push the body once it is enabled again.
  pendingForce_ = glm::vec3(0.0f);
}

void RigidBody3D::onDestroy() {
  if (PhysicsWorld3D* w = Physics3D::existing()) w->remove(*this);
}

glm::vec3 RigidBody3D::velocity() const { return body_ ? toGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody3D::setVelocity(glm::vec3 v) {
  // checked() stands last, so a bad value is logged only when the call would otherwise have taken
  // effect.
  if (!body_ || type_ != BodyType3D::Dynamic || !checked(v, "velocity")) return;
  body_->setLinearVelocity(toBt(v));
}

glm::vec3 RigidBody3D::angularVelocity() const { return body_ ? toGlm(body_->getAngularVelocity()) : glm::vec3(0.0f); }

void RigidBody3D::setAngularVelocity(glm::vec3 w) {
  if (!body_ || type_ != BodyType3D::Dynamic || !checked(w, "angular velocity")) return;
  body_->setAngularVelocity(toBt(w));
}

void RigidBody3D::stop() {
  pendingForce_ = glm::vec3(0.0f);
  if (!body_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
}

glm::vec3 RigidBody3D::position() const { return body_ ? toGlm(body_->getWorldTransform().getOrigin()) : transform().position(); }

void RigidBody3D::teleport(glm::vec3 p) {
  if (!checked(p, "position")) return;
  // The object has to move first, because syncFromObject() makes the body follow it.
  transform().setPosition(p);
  if (PhysicsWorld3D* w = Physics3D::existing()) w->syncFromObject(*this);
}

void RigidBody3D::addForce(glm::vec3 f, ForceMode3D mode) {
  if (!body_ || type_ != BodyType3D::Dynamic || !checked(f, "force")) return;
  // For a body of 2 kg, an Impulse of 6 adds 3 units a second and a VelocityChange of 6 adds 6. A
  // Force changes no velocity here, and stop() or onDisable() can still clear it.
  switch (mode) {
    case ForceMode3D::Force: pendingForce_ += f; break;
    case ForceMode3D::Impulse: body_->applyCentralImpulse(toBt(f)); break;
    case ForceMode3D::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + toBt(f)); break;
  }
}

void RigidBody3D::addExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier, ForceMode3D mode) {
  if (!body_ || type_ != BodyType3D::Dynamic) return;
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
      !checked(centre, "explosion centre")) {
    // checked() has already logged a bad centre, and it runs only when the three numbers are
    // finite; this test keeps it to one message a call.
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier))
      Log::error("RigidBody3D on \"", object().path(), "\": explosion force ", force, ", radius ", radius,
                 " or upwards modifier ", upwardsModifier, " is not finite; ignored");
    return;
  }
  if (radius <= 0.0f) return;
  const glm::vec3 at = position();
  // Strength is measured from the true centre, direction from the lowered one. With force 10,
  // radius 4 and the body 1 unit beside the centre, the strength is 10 × (1 − 1/4) = 7.5, and an
  // upwardsModifier of 1 tilts the push to 45° upwards.
  const float distance = glm::length(at - centre);
  if (distance >= radius) return;
  glm::vec3 from = centre;
  from.y -= upwardsModifier;
  const glm::vec3 d = at - from;
  const float len = glm::length(d);
  // A body on the lowered centre has no direction either, and dividing by a length of 0 would give
  // NaN.
  const glm::vec3 direction = len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
  addForce(direction * (force * (1.0f - distance / radius)), mode);
}

}  // namespace engine
