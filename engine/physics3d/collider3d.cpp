#include "engine/physics3d/collider3d.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics_world3d.h"
#include "engine/physics3d/rigid_body3d.h"

namespace engine {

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
float largest(glm::vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

Collider3D::Collider3D() = default;
Collider3D::Collider3D(const Collider3D& other)
    : Behaviour(other),
      isTrigger(other.isTrigger),
      center(other.center),
      bounciness(other.bounciness),
      friction(other.friction) {}
Collider3D::~Collider3D() = default;

RigidBody3D* Collider3D::attachedRigidbody() const {
  if (isTrigger) return nullptr;
  return object().getInParents<RigidBody3D>();
}

void Collider3D::onEnable() {
  if (RigidBody3D* body = attachedRigidbody()) {
    if (body->inWorld()) {
      if (PhysicsWorld3D* w = Physics3D::existing()) w->rebuild(*body);
    }
    return;
  }
  PhysicsWorld3D::of(object())->add(*this);
}

void Collider3D::onDisable() {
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

Shape3D BoxCollider3D::makeShape(glm::vec3 scale, bool) const {
  const glm::vec3 half = glm::abs(size * scale) * 0.5f;
  return shapeOf(new btBoxShape(toBt(half)));
}

Shape3D SphereCollider3D::makeShape(glm::vec3 scale, bool) const {
  return shapeOf(new btSphereShape(radius * largest(scale)));
}

Shape3D CapsuleCollider3D::makeShape(glm::vec3 scale, bool) const {
  const float s = largest(scale);
  const float r = radius * s;
  const float straight = std::max(0.0f, height * s - 2.0f * r);
  switch (direction) {
    case 0:
      return shapeOf(new btCapsuleShapeX(r, straight));
    case 2:
      return shapeOf(new btCapsuleShapeZ(r, straight));
    default:
      return shapeOf(new btCapsuleShape(r, straight));
  }
}

Shape3D CylinderCollider3D::makeShape(glm::vec3 scale, bool) const {
  return shapeOf(new btCylinderShape(
      btVector3(radius * std::abs(scale.x), height * 0.5f * std::abs(scale.y), radius * std::abs(scale.z))));
}

Shape3D ConvexCollider3D::makeShape(glm::vec3 scale, bool) const {
  if (points.size() < 4) {
    Log::error("ConvexCollider3D on \"", object().path(), "\" has ", points.size(),
               " points, needs 4 or more; no shape");
    return {};
  }
  auto* hull = new btConvexHullShape();
  for (glm::vec3 p : points) hull->addPoint(toBt(p * scale), false);
  hull->recalcLocalAabb();
  return shapeOf(hull);
}

Shape3D MeshCollider3D::makeShape(glm::vec3 scale, bool moving) const {
  if (triangles.size() < 3 || triangles.size() % 3 != 0) {
    Log::error("MeshCollider3D on \"", object().path(), "\" has no whole triangles; no shape");
    return {};
  }
  for (int i : triangles) {
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
      Log::error("MeshCollider3D on \"", object().path(), "\": triangle index ", i, " is outside its ", vertices.size(),
                 " vertices; no shape");
      return {};
    }
  }
  if (moving) {
    auto* hull = new btConvexHullShape();
    for (glm::vec3 p : vertices) hull->addPoint(toBt(p * scale), false);
    hull->recalcLocalAabb();
    return shapeOf(hull);
  }
  auto mesh = std::make_shared<btTriangleMesh>();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    auto v = [&](size_t k) { return toBt(vertices[static_cast<size_t>(triangles[i + k])] * scale); };
    mesh->addTriangle(v(0), v(1), v(2));
  }
  Shape3D out = shapeOf(new btBvhTriangleMeshShape(mesh.get(), true));
  out.keepAlive = mesh;
  return out;
}

}  // namespace engine
