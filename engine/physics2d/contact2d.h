#pragma once
// What a behaviour hears when 2D bodies touch. A behaviour that wants to hear
// derives from ContactReceiver2D as well as Behaviour; the physics world calls
// it after each step, once for each new contact, on the behaviours of the
// collider's object (and of its body's object, when that is another one).
//
// Calls come after the step, never from inside Box2D, so a receiver may switch
// off or destroy either object. A contact whose collider was switched off or
// destroyed by an earlier call of the same step is not delivered any more.
// Only active, enabled behaviours hear anything.

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace engine {

class Collider2D;
class SceneObject;

// A solid contact seen from one side: `collider` is the other side's collider.
struct Collision2D {
  Ref<Collider2D> collider;     // the other collider
  Ref<SceneObject> gameObject;  // the other collider's object
  glm::vec2 point{0.0f};        // where they touch, in world units
  glm::vec2 normal{0.0f};       // unit, pointing from the other side towards this one (as in 3D)
};

class ContactReceiver2D {
 public:
  virtual ~ContactReceiver2D() = default;
  // A solid contact began (neither collider is a trigger).
  virtual void onCollisionEnter2D(const Collision2D&) {}
  // Another collider entered a trigger: this side's or the other's.
  virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
};

}  // namespace engine
