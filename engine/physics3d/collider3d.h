#pragma once
// Colliders: the shapes 3D physics bodies are made of. A collider on an object
// that carries a RigidBody3D (itself or a parent) is part of that body; a
// collider with no body above it is a static piece of the world (a wall). A
// trigger collider is an area: it stops nothing and reports the bodies that
// enter it (ContactHandler3D::onTriggerEnter3D), once per entry.
//
// Sizes are world units in the object's local frame, multiplied by the
// object's scale when the shape is made (and again when the scale of a
// static collider or a trigger changes). `center` offsets the shape from the
// object's origin, in local units.
//
// Used by the pinball (walls, bumpers, the ball, the flippers, the drain, the
// lane detector, holes, kick zones, stars) and the colours game (the balls
// and the figures' areas).

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class RigidBody3D;

// A shape made for Bullet, with whatever it needs kept alive beside it.
struct Shape3D {
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<void> keepAlive;  // triangle data of a mesh shape
  Shape3D();
  Shape3D(Shape3D&&) noexcept;
  Shape3D& operator=(Shape3D&&) noexcept;
  ~Shape3D();
};

class Collider3D : public Behaviour {
 public:
  Collider3D();
  // A copy (a cloned object) starts outside the world.
  Collider3D(const Collider3D& other);
  ~Collider3D() override;

  bool isTrigger = false;
  glm::vec3 center{0.0f};   // local offset of the shape
  float bounciness = 0.0f;  // restitution, 0 (dead) to 1 (full bounce); Bullet multiplies the two sides'
  float friction = 0.5f;

  // The shape at the given scale (the object's world scale), centred on the
  // origin; `moving` when it belongs to a dynamic or kinematic body.
  virtual Shape3D makeShape(glm::vec3 scale, bool moving) const = 0;

  // The body this collider is part of, or null for a static collider or a trigger.
  RigidBody3D* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld3D;
  // Static colliders and triggers own a collision object of their own.
  std::unique_ptr<btCollisionObject> own_;
  Shape3D ownShape_;
  glm::mat4 placed_{0.0f};  // the world matrix the collision object was last placed at
  bool inWorld_ = false;
};

// A box of `size` (full extents).
class BoxCollider3D : public Collider3D {
 public:
  glm::vec3 size{1.0f};
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;
};

class SphereCollider3D : public Collider3D {
 public:
  float radius = 0.5f;  // scaled by the largest axis of the scale
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;
};

// Round-ended, along the local axis `direction` (0 x, 1 y, 2 z); `height` is
// the whole length, ends included.
class CapsuleCollider3D : public Collider3D {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;
};

// Flat-ended, along the local y axis.
class CylinderCollider3D : public Collider3D {
 public:
  float radius = 0.5f;
  float height = 1.0f;
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;
};

// The convex hull of a set of local points (a flipper's tapered outline).
class ConvexCollider3D : public Collider3D {
 public:
  std::vector<glm::vec3> points;
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;
};

// A triangle mesh: exact for static walls; a moving body uses its convex hull.
class MeshCollider3D : public Collider3D {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;  // three indices a triangle
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;
};

}  // namespace engine
