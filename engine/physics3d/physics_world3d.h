#pragma once
// The 3D physics world of the active scene, on Bullet.
//
// One world a scene, made when the scene's first body, collider or joint
// switches on (or when a game sets the gravity), and dropped before the scene
// is unloaded (the world hooks of core/world.h). The world steps once a fixed
// step (1/50 s), after the behaviours' fixedUpdate, in four equal substeps.
// Contacts are gathered after each substep and reach behaviours only after the
// whole step (the AfterStep hook), never from inside Bullet: a behaviour may
// then switch off or destroy any object, its own body included, and the
// contacts still waiting for that object are dropped.
//
// Contacts reach the behaviours that implement ContactHandler3D
// (contact3d.h) on the objects involved (the object that carries the body, or the static
// collider's object):
//   onCollisionEnter3D  once each time two solid colliders start touching
//   onTriggerEnter3D    once each time a body (dynamic or kinematic, however
//                       it moved, teleports and set positions included)
//                       starts overlapping a trigger; both the trigger's
//                       object and the body's object are told.
//
// Used by the pinball and the colours game.

#include <glm/glm.hpp>
#include <memory>

#include "engine/physics3d/contact3d.h"

namespace engine {

class SceneObject;
class Collider3D;
class RigidBody3D;
class HingeJoint3D;

class PhysicsWorld3D {
 public:
  static constexpr int kSubsteps = 4;

  // The world a body on `object` belongs to: its scene's, made on first use
  // (the same question as PhysicsWorld2D::of; in 3D a scene has one world).
  static PhysicsWorld3D* of(const SceneObject& object);

  PhysicsWorld3D();
  ~PhysicsWorld3D();
  PhysicsWorld3D(const PhysicsWorld3D&) = delete;
  PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

  // Units a second²; (0, −9.81, 0) until set. Not finite: logged and ignored.
  glm::vec3 gravity() const;
  void setGravity(glm::vec3 g);

  // One fixed step of `dt` seconds, then the contacts to behaviours. The
  // world hooks do the two halves: simulate in the fixed step, the contacts
  // after it.
  void step(float dt);
  void simulate(float dt);
  void dispatchContacts();

  // Whether every body has stood still long enough that steps do nothing
  // until something stirs them (a body moved or given a velocity or a force,
  // gravity, a joint's drive changed, a body or collider added or removed).
  bool asleep() const;

  int bodyCount() const;

  // ---- for the components ----
  void add(Collider3D& c);
  void remove(Collider3D& c);
  void add(RigidBody3D& b);
  void remove(RigidBody3D& b);
  void add(HingeJoint3D& j);
  void remove(HingeJoint3D& j);
  // A collider of a body came or went, or a setting of the body or of one of
  // its colliders changed: the body is made again, keeping its velocities.
  void rebuild(RigidBody3D& b);
  // A setting of the body, or the friction or bounciness of one of its
  // colliders, changed: written to the body in place.
  void applySettings(RigidBody3D& b);
  // The shape of a static collider or a trigger changed: it is made again in place.
  void reshape(Collider3D& c);
  // A body's object was moved by hand: the body follows now.
  void syncFromObject(RigidBody3D& b);

 private:
  static void reportNoCollider(RigidBody3D& b);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The active scene's world.
class Physics3D {
 public:
  // The world of the active scene, made on first use.
  static PhysicsWorld3D& world();
  // The world of the active scene if it has one, else null.
  static PhysicsWorld3D* existing();
  static glm::vec3 gravity() { return world().gravity(); }
  static void setGravity(glm::vec3 g) { world().setGravity(g); }
};

}  // namespace engine
