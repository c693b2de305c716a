#pragma once
// Colliders: the shapes 3D physics bodies are made of. A collider on an object
// that carries a RigidBody3D (itself or a parent) is part of that body; a
// collider with no body above it is a static piece of the world (a wall). A
// trigger collider is an area: it stops nothing and reports the bodies that
// enter it (ContactHandler3D::onTriggerEnter3D), once per entry.
//
// Sizes are world units in the object's local frame, multiplied by the
// object's scale when the shape is made (and again when the scale of a
// static collider or a trigger changes). The offset moves the shape from the
// object's origin, in local units.
//
// The settings are read and written as in 2D (physics2d/collider2d.h):
// setTrigger, setOffset and each shape's sizes take effect at once, also on a
// collider already in the world (its body, or its own collision object, is
// made again); bounciness and friction are written to the collider's body,
// or to its own collision object, in place. A value that is not finite is
// logged and ignored.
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
class PhysicsWorld3D;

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

  // A trigger is an area: bodies pass through it and it reports their entry.
  // A collider made a trigger in the world leaves its body; a trigger made
  // solid joins the body above it, or stands as a static collider.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // The shape's centre from the object's origin, local units. Default (0, 0, 0).
  glm::vec3 offset() const { return offset_; }
  void setOffset(glm::vec3 o);
  // Restitution, 0 (dead) to 1 (full bounce); Bullet multiplies the two sides'.
  // A body takes its first collider's bounciness and friction. Default 0.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);
  // 0 ice, 1 rubber; never below 0. Default 0.5.
  float friction() const { return friction_; }
  void setFriction(float f);

  // The shape at the given scale (the object's world scale), centred on the
  // origin; `moving` when it belongs to a dynamic or kinematic body.
  virtual Shape3D makeShape(glm::vec3 scale, bool moving) const = 0;

  // The body this collider is part of, or null for a static collider or a trigger.
  RigidBody3D* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  // A setting of the shape changed: a collider in the world has it made again.
  void shapeChanged();

 private:
  friend class PhysicsWorld3D;
  // Puts the collider as it is now into the world: into its body (made
  // again), or as a collision object of its own.
  void joinWorld(PhysicsWorld3D& w);
  // Friction or bounciness changed: written to what the collider is part of.
  void surfaceChanged();
  float bounciness_ = 0.0f;
  float friction_ = 0.5f;
  bool trigger_ = false;
  glm::vec3 offset_{0.0f};
  bool entered_ = false;  // onEnable ran, onDisable not yet: the settings are in the world
  // Static colliders and triggers own a collision object of their own.
  std::unique_ptr<btCollisionObject> own_;
  Shape3D ownShape_;
  glm::mat4 placed_{0.0f};  // the world matrix the collision object was last placed at
  bool inWorld_ = false;
};

// A box of `size` (full extents). Default 1 × 1 × 1.
class BoxCollider3D : public Collider3D {
 public:
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 s);
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;

 private:
  glm::vec3 size_{1.0f};
};

class SphereCollider3D : public Collider3D {
 public:
  // Scaled by the largest axis of the scale. Default 0.5.
  float radius() const { return radius_; }
  void setRadius(float r);
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;

 private:
  float radius_ = 0.5f;
};

// Flat-ended, along the local y axis. Default radius 0.5, height 1.
class CylinderCollider3D : public Collider3D {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 1.0f;
};

// The convex hull of a set of local points (a flipper's tapered outline).
class ConvexCollider3D : public Collider3D {
 public:
  const std::vector<glm::vec3>& points() const { return points_; }
  void setPoints(std::vector<glm::vec3> points);
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;

 private:
  std::vector<glm::vec3> points_;
};

// A triangle mesh: exact for static walls; a moving body uses its convex hull.
class MeshCollider3D : public Collider3D {
 public:
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }  // three indices a triangle
  void setMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
  Shape3D makeShape(glm::vec3 scale, bool moving) const override;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
