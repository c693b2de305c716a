#pragma once
// Colliders: the shapes of 2D bodies. A collider belongs to the nearest
// RigidBody2D on its object or above it; with none, it is a static collider
// with a body of its own at its object's place (walls, dots, bricks).
//
// Sizes and offsets are in the object's local units: the world scales them
// with the object's scale (a wall cell of the maze is `sizeCell` canvas units,
// on screen that many times the canvas's scale factor in pixels). A change of
// the object's scale is picked up before the next step.
//
// A trigger (setTrigger(true)) is an area: bodies pass through it and its behaviours
// hear onTriggerEnter2D. The flag, the size and the offset can change at any
// time; switching the component or its object off removes the shape at once.

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

class b2Fixture;
class b2Body;
class b2Shape;

namespace engine {

class RigidBody2D;
class PhysicsWorld2D;

class Collider2D : public Behaviour {
 public:
  Collider2D() = default;
  // A copy (from cloning) keeps the settings and has no shape yet.
  Collider2D(const Collider2D& other);

  // Bounciness: 0 no bounce, 1 a full bounce (restitution); never below 0.
  // Default 0. Read and written as in 3D; a value that is not finite is logged
  // and ignored.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);
  // Friction: 0 ice, 1 rubber; never below 0. Default 0.4.
  float friction() const { return friction_; }
  void setFriction(float f);

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // The shape's centre from the object's pivot, local units. Default (0, 0).
  glm::vec2 offset() const { return offset_; }
  void setOffset(glm::vec2 o);

  // The body this collider is part of (its own static one included), or null while it is off.
  RigidBody2D* attachedRigidbody() const;
  bool hasShape() const { return fixture_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

 protected:
  // Where the shape sits on its body: its centre and turn in the body's frame
  // (metres, radians) and the metres one local unit of the object spans.
  struct Frame {
    glm::vec2 centre{0.0f};
    float angle = 0.0f;
    glm::vec2 metresPerUnit{1.0f};
  };
  // Makes the Box2D shape for `frame` and hands it to `use`.
  virtual void buildShape(const Frame& frame, const std::function<void(const b2Shape&)>& use) const = 0;
  // Makes the shape again after a change of its settings.
  void rebuild();

 private:
  friend class RigidBody2D;
  friend class PhysicsWorld2D;
  // Puts the shape on `body` (null: on a static body of its own).
  void attach(RigidBody2D* body);
  // Takes the shape off, and its own body with it.
  void detach();
  Frame frameOn(const b2Body& body) const;
  // Before a step: applies friction and bounciness, puts its own body where
  // the object is, and makes the shape again when the object's scale (or the
  // world's, `rescaled`) changed.
  void follow(bool rescaled);
  void makeFixture(b2Body& body);
  float bounciness_ = 0.0f;
  float friction_ = 0.4f;
  void destroyFixture();

  Ref<PhysicsWorld2D> world_;

  bool trigger_ = false;
  glm::vec2 offset_{0.0f};
  b2Fixture* fixture_ = nullptr;
  RigidBody2D* rigidbody_ = nullptr;  // the body component the shape is on, or null
  b2Body* ownBody_ = nullptr;         // this collider's own static body, or null
  glm::vec2 builtScale_{0.0f};        // metres per local unit the shape was made with
};

class BoxCollider2D : public Collider2D {
 public:
  // Width and height, local units. Default 1 × 1.
  glm::vec2 size() const { return size_; }
  void setSize(glm::vec2 s);

 protected:
  void buildShape(const Frame& frame, const std::function<void(const b2Shape&)>& use) const override;

 private:
  glm::vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
 public:
  // Radius, local units (scaled by the larger of the object's x and y scales). Default 0.5.
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  void buildShape(const Frame& frame, const std::function<void(const b2Shape&)>& use) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
