#pragma once
// RigidBody2D: a body of the 2D physics world its object lies under (the
// nearest PhysicsWorld2D on the object or above it). Its colliders are the
// Collider2D components on its object and below it that have no nearer body.
//
//   Dynamic    moved by the world: gravity, forces, contacts, joints
//   Kinematic  moves only by its velocity or by code; pushes dynamic bodies
//   Static     never moves by itself
//
// The body follows its object: when code moves, turns or teleports the object
// (or one of its parents), the body is put there before the next step. After
// each step the world writes dynamic and kinematic bodies back to their
// objects. Positions, velocities and forces are in world units (screen pixels
// on a canvas, world units under a world camera); masses in kilograms.
// NaN or infinite values are logged and ignored. A body under no physics
// world logs one line and stays out of play.

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;
class TargetJoint2D;

enum class BodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
  Force,    // a push spread over the next step: mass × world units / s²
  Impulse,  // a kick that changes the velocity at once: mass × world units / s
};

class RigidBody2D : public Behaviour {
 public:
  RigidBody2D() = default;
  explicit RigidBody2D(BodyType2D type) : type_(type) {}
  // A copy (from cloning) keeps the settings and has no body yet.
  RigidBody2D(const RigidBody2D& other);

  // ---- settings ----
  // Named and read as in 3D (physics3d/rigid_body3d.h): each setter takes
  // effect at once, also on a body already in the world (written to Box2D
  // before the next step and before a force). A value that is not finite (or
  // a mass that is not positive) is logged and ignored.
  float mass() const { return mass_; }  // kilograms (dynamic bodies)
  void setMass(float kilograms);
  // Multiplies the world's gravity: 1 falls, 0 floats.
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  // Velocity lost as a rate a second; never below 0.
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float ratePerSecond);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float ratePerSecond);
  // Never turns.
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool on);

  BodyType2D bodyType() const { return type_; }
  void setBodyType(BodyType2D type);

  // ---- state ----
  // World units a second. Zero while the body is out of play.
  glm::vec2 velocity() const;
  void setVelocity(glm::vec2 v);
  // Radians a second, counter-clockwise (as in 3D).
  float angularVelocity() const;
  void setAngularVelocity(float radiansPerSecond);
  // The body's place in world units (its object's place while it is out of play).
  glm::vec2 position() const;
  // Moves body and object there at once, keeping the velocity.
  void teleport(glm::vec2 worldPoint);
  void addForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);

  bool inWorld() const { return body_ != nullptr; }
  PhysicsWorld2D* world() const { return world_.get(); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Collider2D;
  friend class PhysicsWorld2D;
  friend class TargetJoint2D;
  void applySettings();
  void applyMass();
  // Follows the object when code moved it since the last step.
  void followObject();
  // Writes the body's place back to its object after a step.
  void writeToObject();
  b2Body* b2() const { return body_; }

  bool checked(float v, const char* what) const;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  bool fixedRotation_ = false;
  BodyType2D type_ = BodyType2D::Dynamic;
  Ref<PhysicsWorld2D> world_;
  b2Body* body_ = nullptr;
  float appliedMass_ = -1.0f;  // the mass the body was last given
};

}  // namespace engine
