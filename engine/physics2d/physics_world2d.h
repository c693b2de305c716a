#pragma once
// PhysicsWorld2D: a Box2D world for the bodies on its object and below it.
// The maze puts one on its canvas, the breakout on the root of its field.
// A world marked `wholeScene`, on a root of the scene, is also the world of
// every body of the scene that has none on its object or above it: the
// whack-a-mole's moles (under their holes) and hammer are under two roots.
//
// Units. Bodies speak world units; the world turns them into metres through
// its own object: a point's metres are its place in this object's local
// units divided by `unitsPerMetre`. On a canvas the local units are canvas
// units, so with unitsPerMetre = 100 a maze cell of about 100 canvas units is
// one metre on any screen, where Box2D works best (objects of 0.1 to 10 m,
// speeds under 2 m a step). Under a world camera at scale 1, world units are
// metres. The world's object must be unrotated and scaled evenly.
//
// Stepping. While it is switched on, a world hooks into the scene's world:
// on each fixed step (Time::fixedDelta, 1/50 s, after the behaviours'
// fixedUpdate; WorldHook::FixedStep) it puts bodies where code moved their
// objects, steps Box2D and writes moved bodies back to their objects; after
// the step (WorldHook::AfterStep, every physics world having stepped) it
// delivers the step's new contacts to the behaviours (see contact2d.h).
//
// Triggers and bodies that are not dynamic. Box2D reports no contact between
// two bodies neither of which is dynamic. The world makes up for the case a
// game meets: a kinematic body entering a trigger on a static or kinematic
// body (or a kinematic trigger meeting a static collider) is found by an
// overlap test after each step and delivered as a trigger entry like any
// other. Two static colliders never meet.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class RigidBody2D;
class TargetJoint2D;

class PhysicsWorld2D : public Behaviour {
 public:
  PhysicsWorld2D();
  // A copy (from cloning) keeps the settings and has a world of its own.
  PhysicsWorld2D(const PhysicsWorld2D& other);
  ~PhysicsWorld2D() override;

  // World units a second², downwards by default. Default (0, -9.81) metres
  // a second² at unitsPerMetre = 1.
  glm::vec2 gravity{0.0f, -9.81f};
  // Local units of this object in one metre. Default 1.
  float unitsPerMetre = 1.0f;
  int velocityIterations = 8;
  int positionIterations = 3;
  // Also the world of the scene's bodies with no world above them (see the
  // top). Set before the scene starts, on a root object.
  bool wholeScene = false;

  // The world a body on `object` belongs to: the nearest on it or above it,
  // else the scene's whole-scene world, else none.
  static PhysicsWorld2D* of(const SceneObject& object);
  // One step of dt seconds and the delivery of its contacts, at once (the
  // frame loop does the two through the world's hooks; tests and benchmarks
  // step by hand).
  void step(float dt);

  // ---- units ----
  glm::vec2 toMetres(glm::vec2 worldPoint) const;
  glm::vec2 toWorld(glm::vec2 metres) const;
  // World units in one metre, for lengths, velocities and forces.
  float worldUnitsPerMetre() const;

  void onEnable() override;
  void onDisable() override;

  // ---- for the bodies, colliders and joints ----
  b2World& b2() { return *world_; }
  // A static body at the origin, the other end of target joints.
  b2Body& ground();
  void add(RigidBody2D& body);
  void remove(RigidBody2D& body);
  void add(Collider2D& collider);
  void remove(Collider2D& collider);
  // A shape is going: no overlap of it is remembered.
  void forget(b2Fixture* fixture);

 private:
  class Listener;
  struct Contact {
    Ref<Collider2D> a, b;
    bool trigger = false;
    glm::vec2 point{0.0f};   // world units
    glm::vec2 normal{0.0f};  // from a towards b
  };
  // The FixedStep part: objects to bodies, Box2D's step, bodies to objects.
  void simulate(float dt);
  void followObjects();
  void writeBack();
  void findKinematicTriggers();
  void deliver();
  void record(Collider2D& a, Collider2D& b, bool trigger, glm::vec2 point, glm::vec2 normal);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  b2Body* ground_ = nullptr;
  std::vector<RigidBody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Contact> contacts_;
  // Trigger pairs of non-dynamic bodies overlapping after the last step.
  std::vector<std::pair<b2Fixture*, b2Fixture*>> kinematicOverlaps_;
  float builtUnitsPerMetre_ = 0.0f;     // worldUnitsPerMetre() the shapes were made for
  int stepHook_ = 0, contactHook_ = 0;  // the world hooks while switched on
};

}  // namespace engine
