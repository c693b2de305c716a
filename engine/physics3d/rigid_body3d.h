#pragma once
// RigidBody3D: a body of the 3D physics world, made of the colliders on its
// object and on its children (those without a body of their own). Add the
// colliders before the body when building on a running scene; a body whose
// object has no collider logs one line and does nothing.
//
//   Dynamic    moved by the world (gravity, contacts, forces, joints); its
//              object follows after each step. Setting the object's position
//              or rotation moves the body there (a teleport, velocity kept).
//   Kinematic  moved by its object (set the object's position); pushes
//              dynamic bodies and is seen by triggers, but nothing pushes it.
//   Static     never moves.
//
// Positions are world units, velocities world units a second, angular
// velocities radians a second. Every value is checked: one that is not finite (NaN or
// infinite) is logged and ignored, so it never reaches Bullet.
//
// Used by the pinball (the ball, the flippers, the table they hang on) and
// the colours game (the balls, kinematic, moved along their lanes).

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

class btRigidBody;

namespace engine {

class Collider3D;
class PhysicsWorld3D;

enum class BodyType3D { Dynamic, Kinematic, Static };

// How a force is applied.
//   Force           a force (mass × units/s²) acting for one fixed step
//   Impulse         an instant change of momentum (mass × units/s)
//   VelocityChange  an instant change of velocity, whatever the mass
enum class ForceMode3D { Force, Impulse, VelocityChange };

class RigidBody3D : public Behaviour {
 public:
  RigidBody3D() = default;
  // A copy (a cloned object) starts outside the world, at rest.
  RigidBody3D(const RigidBody3D& other)
      : Behaviour(other), mass_(other.mass_), gravityScale_(other.gravityScale_), linearDamping_(other.linearDamping_),
        angularDamping_(other.angularDamping_), continuousCollision_(other.continuousCollision_), type_(other.type_) {}
  ~RigidBody3D() override;

  // ---- settings ----
  // Named and read as in 2D (physics2d/rigid_body2d.h): each setter takes
  // effect at once, also on a body already in the world. A value that is not
  // finite (or a mass that is not positive) is logged and ignored.
  float mass() const { return mass_; }  // kilograms; dynamic bodies only
  void setMass(float kilograms);
  // Multiplies the world's gravity: 1 falls, 0 floats.
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  // Velocity lost as a rate a second: at 1, a body left alone keeps e⁻¹ of
  // its speed after a second. Never below 0.
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float ratePerSecond);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float ratePerSecond);
  // Sweeps the body's motion so that a small fast body (a ball) never passes
  // through a thin wall or a flipper between two steps.
  bool continuousCollision() const { return continuousCollision_; }
  void setContinuousCollision(bool on);
  // Dynamic by default. A change takes effect at once, also in the world (the
  // body is made again, keeping its velocities).
  BodyType3D bodyType() const { return type_; }
  void setBodyType(BodyType3D type);

  // ---- state ----
  bool inWorld() const { return body_ != nullptr; }
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 unitsPerSecond);
  glm::vec3 angularVelocity() const;  // radians a second, about world axes
  void setAngularVelocity(glm::vec3 radiansPerSecond);
  // Zeroes both velocities: the body stands still.
  void stop();
  glm::vec3 position() const;
  // Moves the body (and its object) at once, keeping its velocity.
  void teleport(glm::vec3 worldPosition);

  // ---- forces ----
  void addForce(glm::vec3 force, ForceMode3D mode = ForceMode3D::Force);
  // A push away from `centre`: from the centre towards the body's centre of
  // mass, of magnitude force × (1 − distance / radius), nothing at `radius` and
  // beyond. upwardsModifier > 0 moves the centre that far down (world −y) for
  // the direction only, lifting what it pushes. A body exactly at the centre
  // is pushed straight up. In Force mode it acts for one fixed step.
  void addExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode3D mode = ForceMode3D::Force);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // For the world and the joints.
  btRigidBody* bullet() const { return body_; }

 private:
  friend class PhysicsWorld3D;
  bool checked(glm::vec3 v, const char* what) const;
  bool checked(float v, const char* what) const;
  // A setting changed: a body in the world has it written to it now.
  void settingsChanged();
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  bool continuousCollision_ = false;
  BodyType3D type_ = BodyType3D::Dynamic;
  btRigidBody* body_ = nullptr;     // owned by the world
  glm::mat4 placed_{0.0f};          // the object's world matrix when last synced with the body
  glm::vec3 pendingForce_{0.0f};    // Force-mode forces for the coming fixed step
  glm::vec3 velocityBefore_{0.0f};  // at the start of the world's current substep
  bool reportedNoCollider_ = false;
};

}  // namespace engine
