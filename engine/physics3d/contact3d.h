#pragma once
// What a behaviour hears when 3D bodies touch (see physics_world3d.h for when).
// A behaviour that wants to hear derives from ContactHandler3D as well as
// Behaviour. The conventions are those of 2D (physics2d/contact2d.h): the
// other side held by Ref<> handles, which read null once it is destroyed, and
// the normal pointing from the other side towards this one.

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Collider3D;
class RigidBody3D;

// A solid contact seen from one side: the fields name the other side.
struct Collision3D {
  Ref<SceneObject> gameObject;       // the other object (the one carrying its body, else its collider)
  Ref<RigidBody3D> rigidbody;        // the other body; null for a static collider
  Ref<Collider3D> collider;          // the other collider
  glm::vec3 point{0.0f};             // where they touch, world units
  glm::vec3 normal{0.0f};            // unit, pointing from the other side towards this one
  glm::vec3 relativeVelocity{0.0f};  // this side's velocity less the other's, just before they met
};

// Mixed into a Behaviour to hear about contacts of its object.
class ContactHandler3D {
 public:
  virtual ~ContactHandler3D() = default;
  virtual void onCollisionEnter3D(const Collision3D&) {}
  virtual void onTriggerEnter3D(Collider3D& /*other*/) {}
};

}  // namespace engine
