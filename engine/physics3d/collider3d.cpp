/*
 * Builds Bullet shapes from collider settings and keeps the 3D world in line with them. A solid
 * collider under a rigid body is part of that body, so a change of shape has the whole body
 * rebuilt; a trigger, or a collider with no body above it, has a collision object of its own,
 * marked by inWorld_. Setters store the value first and touch the world only while entered_ is
 * set. Each makeShape() bakes the object's scale into the shape, and returns an empty one when its
 * points or triangles cannot be used.
 */
#include "engine/physics3d/collider3d.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics_world3d.h"
#include "engine/physics3d/rigid_body3d.h"

namespace engine {

// Defaulted here and not in the header, where btCollisionShape is only declared and the unique_ptr
// could not delete it.
Shape3D::Shape3D() = default;
Shape3D::Shape3D(Shape3D&&) noexcept = default;
Shape3D& Shape3D::operator=(Shape3D&&) noexcept = default;
Shape3D::~Shape3D() = default;

namespace {
Shape3D shapeOf(btCollisionShape* s) {
  Shape3D out;
  out.shape.reset(s);
  return out;
}
// The sign is dropped so that a mirrored object keeps a positive size: (1, -3, 2) gives 3.
float largest(glm::vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

Collider3D::Collider3D() = default;
Collider3D::Collider3D(const Collider3D& other)
    : Behaviour(other), bounciness_(other.bounciness_), friction_(other.friction_), trigger_(other.trigger_),
      offset_(other.offset_) {}
Collider3D::~Collider3D() = default;

RigidBody3D* Collider3D::attachedRigidbody() const {
  // A trigger is never part of a body, even with one above it; callers rely on this to choose
  // between the body and an object of its own.
  if (trigger_) return nullptr;
  return object().getInParents<RigidBody3D>();
}

void Collider3D::onEnable() {
  entered_ = true;
  // A body that is not in the world yet is left alone here; one already in it is made again to
  // take this collider in.
  if (RigidBody3D* body = attachedRigidbody()) {
    if (body->inWorld()) {
      if (PhysicsWorld3D* w = Physics3D::existing()) w->rebuild(*body);
    }
    return;
  }
  PhysicsWorld3D::of(object())->add(*this);
}

void Collider3D::onDisable() {
  entered_ = false;
  PhysicsWorld3D* w = Physics3D::existing();
  if (!w) return;
  if (inWorld_) {
    w->remove(*this);
  } else if (RigidBody3D* body = attachedRigidbody(); body && body->inWorld()) {
    w->rebuild(*body);
  }
}

void Collider3D::onDestroy() {
  if (PhysicsWorld3D* w = Physics3D::existing(); w && inWorld_) w->remove(*this);
}

void Collider3D::setBounciness(float b) {
  if (!std::isfinite(b)) {
    Log::error("Collider3D on \"", object().path(), "\": bounciness ", b, " is not finite; ignored");
    return;
  }
  bounciness_ = b;
  surfaceChanged();
}

void Collider3D::setFriction(float f) {
  if (!std::isfinite(f)) {
    Log::error("Collider3D on \"", object().path(), "\": friction ", f, " is not finite; ignored");
    return;
  }
  friction_ = std::max(0.0f, f);
  surfaceChanged();
}

// Bullet lets friction and restitution change on a live object, so nothing is rebuilt, unlike in
// shapeChanged().
void Collider3D::surfaceChanged() {
  PhysicsWorld3D* w = Physics3D::existing();
  if (!w || !entered_) return;
  if (own_) {
    own_->setFriction(friction_);
    own_->setRestitution(bounciness_);
  } else if (RigidBody3D* body = attachedRigidbody(); body && body->inWorld()) {
    w->applySettings(*body);
  }
}

void Collider3D::setTrigger(bool on) {
  if (on == trigger_) return;
  PhysicsWorld3D* world = entered_ ? Physics3D::existing() : nullptr;
  if (!world) {  // read when it enters the world
    trigger_ = on;
    return;
  }
  PhysicsWorld3D& w = *world;
  // Looked up before the flag changes, since attachedRigidbody() answers null for a trigger. Solid
  // to trigger under a body: the body is rebuilt without the collider, then joinWorld() adds it by
  // itself. Trigger to solid: this is null, its own object is removed, and joinWorld() rebuilds
  // the body with it.
  RigidBody3D* before = attachedRigidbody();
  // A static collider or a trigger leaves the world as what it was.
  if (inWorld_) w.remove(*this);
  trigger_ = on;
  // The body it was part of is made again without it.
  if (before && before->inWorld()) w.rebuild(*before);
  joinWorld(w);
}

void Collider3D::setOffset(glm::vec3 o) {
  offset_ = o;
  shapeChanged();
}

// Expects the collider to have no collision object of its own at this point. Under a body that is
// switched off it does nothing.
void Collider3D::joinWorld(PhysicsWorld3D& w) {
  RigidBody3D* body = attachedRigidbody();
  if (!body) {
    w.add(*this);
  } else if (body->inWorld()) {
    w.rebuild(*body);
  } else if (body->isActiveAndEnabled()) {
    w.add(*body);  // a body that had no collider until now
  }
}

void Collider3D::shapeChanged() {
  PhysicsWorld3D* w = entered_ ? Physics3D::existing() : nullptr;
  if (!w) return;  // read when it enters the world
  if (inWorld_) {
    w->reshape(*this);
  } else {
    joinWorld(*w);  // into its body, or in again after a shape that could not be made
  }
}

void BoxCollider3D::setSize(glm::vec3 s) {
  // Stored before the call, because makeShape() reads the field.
  size_ = s;
  shapeChanged();
}

void SphereCollider3D::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CylinderCollider3D::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CylinderCollider3D::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

void ConvexCollider3D::setPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  shapeChanged();
}

void MeshCollider3D::setMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

Shape3D BoxCollider3D::makeShape(glm::vec3 scale, bool) const {
  // Bullet takes half extents, which must not be negative: size (2, 1, 1) at scale (-3, 1, 1)
  // gives (3, 0.5, 0.5).
  const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
  return shapeOf(new btBoxShape(toBt(half)));
}

// A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
// 1.5.
Shape3D SphereCollider3D::makeShape(glm::vec3 scale, bool) const { return shapeOf(new btSphereShape(radius_ * largest(scale))); }

Shape3D CylinderCollider3D::makeShape(glm::vec3 scale, bool) const {
  // Half extents again: height 1 at a y scale of 4 gives 2.
  return shapeOf(new btCylinderShape(
      btVector3(radius_ * std::abs(scale.x), height_ * 0.5f * std::abs(scale.y), radius_ * std::abs(scale.z))));
}

Shape3D ConvexCollider3D::makeShape(glm::vec3 scale, bool) const {
  // Four points are the fewest that can enclose a volume.
  if (points_.size() < 4) {
    Log::error("ConvexCollider3D on \"", object().path(), "\" has ", points_.size(), " points, needs 4 or more; no shape");
    return {};
  }
  auto* hull = new btConvexHullShape();
  // False puts off the bounding box until all points are in; the recalculation after the loop is
  // then required, or the box would not cover them.
  for (glm::vec3 p : points_) hull->addPoint(toBt(p * scale), false);
  hull->recalcLocalAabb();
  return shapeOf(hull);
}

Shape3D MeshCollider3D::makeShape(glm::vec3 scale, bool moving) const {
  if (triangles_.size() < 3 || triangles_.size() % 3 != 0) {
    Log::error("MeshCollider3D on \"", object().path(), "\" has no whole triangles; no shape");
    return {};
  }
  // Checked up front, as the indices are used below without a bounds check.
  for (int i : triangles_) {
    if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) {
      Log::error("MeshCollider3D on \"", object().path(), "\": triangle index ", i, " is outside its ", vertices_.size(),
                 " vertices; no shape");
      return {};
    }
  }
  // Bullet's triangle mesh shape is meant for things that do not move. The hull uses the vertices
  // alone, so hollows in the mesh are filled.
  if (moving) {
    auto* hull = new btConvexHullShape();
    for (glm::vec3 p : vertices_) hull->addPoint(toBt(p * scale), false);
    hull->recalcLocalAabb();
    return shapeOf(hull);
  }
  auto mesh = std::make_shared<btTriangleMesh>();
  // Three indices a step: six indices give triangles at 0 and 3.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    auto v = [&](size_t k) { return toBt(vertices_[static_cast<size_t>(triangles_[i + k])] * scale); };
    mesh->addTriangle(v(0), v(1), v(2));
  }
  Shape3D out = shapeOf(new btBvhTriangleMeshShape(mesh.get(), true));
  // The Bullet shape holds only a bare pointer to the triangle data, which therefore has to live
  // as long as the shape.
  out.keepAlive = mesh;
  return out;
}

}  // namespace engine
