/*
 * Keeps one Box2D fixture in step with a component's settings and its object's transform. Enabling
 * finds the physics world, then attach() picks a body, either the RigidBody2D above or a static
 * one made here, and makeFixture() gives it the shape the subclass builds from a Frame. Setters
 * that alter geometry go through rebuild(), while friction and bounciness wait for follow(), which
 * the world calls before it steps. With `fixture_` null, setters only store their value.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/physics_world2d.h"
#include "engine/physics2d/rigid_body2d.h"
#include "engine/physics2d/units2d.h"

namespace engine {

using physics2d::angleBetween;
using physics2d::angleZ;
using physics2d::finite;
using physics2d::toB2;
using physics2d::toGlm;

// The world, fixture and body pointers stay at their null defaults; copying them would leave two
// colliders destroying one fixture.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), bounciness_(other.bounciness_), friction_(other.friction_), trigger_(other.trigger_),
      offset_(other.offset_) {}

RigidBody2D* Collider2D::attachedRigidbody() const { return rigidbody_; }

void Collider2D::setBounciness(float b) {
  if (!finite(b)) {
    Log::error(object().path(), ": collider bounciness is not a finite number; ignored");
    return;
  }
  bounciness_ = std::max(0.0f, b);
}

void Collider2D::setFriction(float f) {
  if (!finite(f)) {
    Log::error(object().path(), ": collider friction is not a finite number; ignored");
    return;
  }
  friction_ = std::max(0.0f, f);
}

void Collider2D::setTrigger(bool on) {
  trigger_ = on;
  if (fixture_) fixture_->SetSensor(on);
}

void Collider2D::setOffset(glm::vec2 o) {
  if (!finite(o)) {
    Log::error(object().path(), ": collider offset is not a finite number; ignored");
    return;
  }
  offset_ = o;
  rebuild();
}

void Collider2D::onEnable() {
  PhysicsWorld2D* world = PhysicsWorld2D::of(object());
  if (!world) {
    Log::error(object().path(), ": a collider with no physics world above it stays out of play");
    return;
  }
  world_ = Ref<PhysicsWorld2D>(world);
  RigidBody2D* rb = object().getInParents<RigidBody2D>();
  if (rb) {
    // A body still out of play takes its colliders when it comes in.
    if (rb->inWorld()) attach(rb);
    return;
  }
  attach(nullptr);
}

void Collider2D::onDisable() { detach(); }

void Collider2D::attach(RigidBody2D* body) {
  // A second call does nothing, which matters because both onEnable() and a body coming into play
  // can attach the same collider.
  if (fixture_ || !world_) return;
  if (world_->b2().IsLocked()) {
    Log::error(object().path(), ": a collider cannot join the world during its step");
    return;
  }
  b2Body* target = nullptr;
  if (body) {
    rigidbody_ = body;
    target = body->b2();
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(world_->toMetres(glm::vec2(object().transform().position())));
    def.angle = angleZ(object().transform());
    ownBody_ = world_->b2().CreateBody(&def);
    target = ownBody_;
  }
  if (!target) return;
  makeFixture(*target);
  world_->add(*this);
  if (rigidbody_) rigidbody_->applyMass();
}

void Collider2D::detach() {
  if (!world_) return;
  const bool had = fixture_ != nullptr || ownBody_ != nullptr;
  // The fixture goes before its body, because destroyFixture() still asks it for that body and
  // DestroyBody would free both.
  destroyFixture();
  if (ownBody_) world_->b2().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  RigidBody2D* rb = rigidbody_;
  rigidbody_ = nullptr;
  if (had) world_->remove(*this);
  if (rb) rb->applyMass();
}

Collider2D::Frame Collider2D::frameOn(const b2Body& body) const {
  Frame f;
  const float upm = world_->worldUnitsPerMetre();
  const glm::vec3 scale = object().transform().lossyScale();
  // With an object scale of 2 and 200 world units to the metre, one local unit spans 0.01 m. The
  // absolute value keeps a mirrored object's extents positive.
  f.metresPerUnit = glm::abs(glm::vec2(scale)) / upm;
  const glm::vec2 centre = glm::vec2(object().transform().transformPoint({offset_, 0.0f}));
  // The offset goes from local to world to metres, then b2MulT undoes the body's position and
  // turn, leaving a centre relative to the body.
  f.centre = toGlm(b2MulT(body.GetTransform(), toB2(world_->toMetres(centre))));
  f.angle = angleBetween(angleZ(object().transform()), body.GetAngle());
  return f;
}

void Collider2D::makeFixture(b2Body& body) {
  const Frame frame = frameOn(body);
  builtScale_ = frame.metresPerUnit;
  // CreateFixture clones the shape, so buildShape() can pass a local that dies once the callback
  // returns.
  buildShape(frame, [&](const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body.CreateFixture(&def);
  });
}

void Collider2D::destroyFixture() {
  if (!fixture_) return;
  // The world's overlap list holds raw fixture pointers, so this one must leave it before its
  // memory is freed.
  world_->forget(fixture_);
  fixture_->GetBody()->DestroyFixture(fixture_);
  fixture_ = nullptr;
}

void Collider2D::rebuild() {
  if (!fixture_ || !world_ || world_->b2().IsLocked()) return;
  b2Body* body = fixture_->GetBody();
  destroyFixture();
  makeFixture(*body);
  if (rigidbody_) rigidbody_->applyMass();
}

void Collider2D::follow(bool rescaled) {
  if (!fixture_) return;
  fixture_->SetFriction(friction_);
  fixture_->SetRestitution(bounciness_);
  if (ownBody_) {
    const b2Vec2 at = toB2(world_->toMetres(glm::vec2(object().transform().position())));
    const float angle = angleZ(object().transform());
    // Only a move above 0.0001 m or 0.0001 rad is written, which spares a resting wall a
    // broad-phase update at each step.
    if ((at - ownBody_->GetPosition()).Length() > 1e-4f || std::abs(angleBetween(angle, ownBody_->GetAngle())) > 1e-4f)
      ownBody_->SetTransform(at, angle);
  }
  const glm::vec2 scale = glm::abs(glm::vec2(object().transform().lossyScale())) / world_->worldUnitsPerMetre();
  const glm::vec2 change = glm::abs(scale - builtScale_);
  // The tolerance is relative: at 0.01 m per unit, a change above 0.0000001 rebuilds. The strict
  // comparison keeps an object of scale 0 from rebuilding at every step.
  if (rescaled || change.x > 1e-5f * scale.x || change.y > 1e-5f * scale.y) rebuild();
}

// ---- shapes ----

void BoxCollider2D::setSize(glm::vec2 s) {
  if (!finite(s) || s.x <= 0.0f || s.y <= 0.0f) {
    Log::error(object().path(), ": a box collider's size must be positive and finite; ignored");
    return;
  }
  size_ = s;
  rebuild();
}

void BoxCollider2D::buildShape(const Frame& frame, const std::function<void(const b2Shape&)>& use) const {
  // SetAsBox takes half extents: a 40 × 20 box at 0.01 m per unit gives 0.2 × 0.1.
  const glm::vec2 half = size_ * frame.metresPerUnit * 0.5f;
  // Box2D keeps a thin skin around polygons; a box smaller than that cannot be made.
  const float least = 2.0f * b2_linearSlop;
  b2PolygonShape box;
  box.SetAsBox(std::max(half.x, least), std::max(half.y, least), toB2(frame.centre), frame.angle);
  use(box);
}

void CircleCollider2D::setRadius(float r) {
  if (!finite(r) || r <= 0.0f) {
    Log::error(object().path(), ": a circle collider's radius must be positive and finite; ignored");
    return;
  }
  radius_ = r;
  rebuild();
}

void CircleCollider2D::buildShape(const Frame& frame, const std::function<void(const b2Shape&)>& use) const {
  b2CircleShape circle;
  circle.m_p = toB2(frame.centre);
  // A Box2D circle cannot become an ellipse, so uneven scale takes the larger axis: radius 0.5 at
  // 0.04 by 0.02 m per unit gives 0.02 m.
  circle.m_radius = std::max(radius_ * std::max(frame.metresPerUnit.x, frame.metresPerUnit.y), b2_linearSlop);
  use(circle);
}

}  // namespace engine
