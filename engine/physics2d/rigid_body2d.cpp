/*
 * Ties a component to one Box2D body: settings live in fields here, and the body is made when the
 * component is switched on and destroyed when it is switched off. Most setters only store a value;
 * applySettings() writes the stored values to Box2D before each step and before a force, while a
 * change of type goes to the body at once. In a step, followObject() first puts the body where its
 * object is, and writeToObject() then copies the result back. Box2D works in metres, so positions,
 * velocities and forces are converted through the world on the way in and out.
 */
#include "engine/physics2d/rigid_body2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics_world2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/physics2d/units2d.h"

namespace engine {

using physics2d::angleBetween;
using physics2d::angleZ;
using physics2d::finite;
using physics2d::toB2;
using physics2d::toGlm;

namespace {
// Static is also the answer for a value outside the enum.
b2BodyType toB2(BodyType2D t) {
  switch (t) {
    case BodyType2D::Dynamic: return b2_dynamicBody;
    case BodyType2D::Kinematic: return b2_kinematicBody;
    case BodyType2D::Static: break;
  }
  return b2_staticBody;
}
}  // namespace

// The body, the world and the applied mass keep their defaults: two components holding one b2Body
// would both destroy it.
RigidBody2D::RigidBody2D(const RigidBody2D& other)
    : Behaviour(other), mass_(other.mass_), gravityScale_(other.gravityScale_), linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_), fixedRotation_(other.fixedRotation_), type_(other.type_) {}

bool RigidBody2D::checked(float v, const char* what) const {
  if (finite(v)) return true;
  Log::error(object().path(), ": ", what, " is not a finite number; ignored");
  return false;
}

void RigidBody2D::setMass(float kilograms) {
  if (!checked(kilograms, "mass")) return;
  if (kilograms <= 0.0f) {
    Log::error(object().path(), ": a rigid body's mass must be positive; ", kilograms, " ignored");
    return;
  }
  mass_ = kilograms;
}

void RigidBody2D::setGravityScale(float scale) {
  if (checked(scale, "gravity scale")) gravityScale_ = scale;
}

void RigidBody2D::setLinearDamping(float rate) {
  // A negative rate would make the body gain speed, so -2 is stored as 0.
  if (checked(rate, "linear damping")) linearDamping_ = std::max(0.0f, rate);
}

void RigidBody2D::setAngularDamping(float rate) {
  if (checked(rate, "angular damping")) angularDamping_ = std::max(0.0f, rate);
}

void RigidBody2D::setFixedRotation(bool on) { fixedRotation_ = on; }

void RigidBody2D::onEnable() {
  PhysicsWorld2D* world = PhysicsWorld2D::of(object());
  if (!world) {
    Log::error(object().path(), ": a rigid body with no physics world above it stays out of play");
    return;
  }
  // Box2D refuses to create bodies while it is inside a step, so nothing is made then.
  if (world->b2().IsLocked()) return;
  world_ = Ref<PhysicsWorld2D>(world);
  b2BodyDef def;
  def.type = toB2(type_);
  def.position = physics2d::toB2(world->toMetres(glm::vec2(object().transform().position())));
  def.angle = angleZ(object().transform());
  def.fixedRotation = fixedRotation_;
  // Leads from the Box2D body back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world->b2().CreateBody(&def);
  world->add(*this);
  // No accepted mass is negative, so -1 always differs from mass_ and makes applySettings() set
  // the mass.
  appliedMass_ = -1.0f;
  applySettings();
  // The colliders that were waiting for this body, on its object and below.
  for (Collider2D* c : object().getAllInChildren<Collider2D>()) {
    // Skips colliders that belong to a nearer body: one under a child with its own RigidBody2D is
    // that child's.
    if (!c->isActiveAndEnabled() || c->object().getInParents<RigidBody2D>() != this) continue;
    if (c->hasShape()) c->detach();  // a static collider of its own until now
    c->world_ = world_;
    c->attach(this);
  }
  // The shapes just attached change what Box2D works out for mass and inertia. applySettings()
  // would not notice, as appliedMass_ may already equal mass_, so the mass is set again directly.
  applyMass();
  // A joint switched on before its body found nothing to hold; make() does nothing if the joint
  // already exists.
  if (auto* joint = get<TargetJoint2D>(); joint && joint->isActiveAndEnabled()) joint->make();
}

void RigidBody2D::onDisable() {
  if (!body_ || !world_) return;
  // Must come before DestroyBody(), which destroys attached joints too and would leave the
  // component with a dangling pointer.
  if (auto* joint = get<TargetJoint2D>()) joint->release();
  // Box2D takes the shapes with the body; their colliders wait for it to come back.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c) continue;
    // The world remembers overlaps by bare fixture pointers, so they have to go while the fixture
    // still exists.
    world_->forget(f);
    world_->remove(*c);
    c->fixture_ = nullptr;
    c->rigidbody_ = nullptr;
  }
  world_->b2().DestroyBody(body_);
  body_ = nullptr;
  world_->remove(*this);
}

void RigidBody2D::setBodyType(BodyType2D type) {
  type_ = type;
  if (!body_) return;
  body_->SetType(toB2(type));
  // Box2D works out the mass from the shapes again when the type changes, so the one set before is
  // lost. For a body turned static or kinematic the -1 stays until it is dynamic again.
  appliedMass_ = -1.0f;
  applyMass();
}

void RigidBody2D::applySettings() {
  if (!body_) return;
  body_->SetGravityScale(gravityScale_);
  body_->SetLinearDamping(linearDamping_);
  body_->SetAngularDamping(angularDamping_);
  // SetFixedRotation() also resets the mass data, hence the mass is marked as not applied.
  if (body_->IsFixedRotation() != fixedRotation_) {
    body_->SetFixedRotation(fixedRotation_);
    appliedMass_ = -1.0f;
  }
  if (mass_ != appliedMass_) applyMass();
}

// Gives the body exactly mass_ while keeping the way its shapes spread it. Inertia grows in step
// with mass: shapes that give 2 kg and inertia 0.5, with mass_ at 6, end at 6 kg and 0.5 × 6 / 2 =
// 1.5. With no mass from the shapes there is nothing to scale, and the division is skipped.
void RigidBody2D::applyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  if (data.mass > 0.0f) data.I *= mass_ / data.mass;
  data.mass = mass_;
  body_->SetMassData(&data);
  appliedMass_ = mass_;
}

glm::vec2 RigidBody2D::velocity() const {
  if (!body_) return glm::vec2(0.0f);
  return toGlm(body_->GetLinearVelocity()) * world_->worldUnitsPerMetre();
}

void RigidBody2D::setVelocity(glm::vec2 v) {
  if (!finite(v)) {
    Log::error(object().path(), ": velocity is not a finite number; ignored");
    return;
  }
  // Without a body the value is dropped, not kept for later.
  if (body_) body_->SetLinearVelocity(physics2d::toB2(v / world_->worldUnitsPerMetre()));
}

float RigidBody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() : 0.0f; }

void RigidBody2D::setAngularVelocity(float radiansPerSecond) {
  if (!finite(radiansPerSecond)) {
    Log::error(object().path(), ": angular velocity is not a finite number; ignored");
    return;
  }
  if (body_) body_->SetAngularVelocity(radiansPerSecond);
}

glm::vec2 RigidBody2D::position() const {
  if (!body_) return glm::vec2(object().transform().position());
  return world_->toWorld(toGlm(body_->GetPosition()));
}

// Moves the object as well as the body; otherwise followObject() would see them apart and pull the
// body back before the next step. The object's z and the body's angle stay.
void RigidBody2D::teleport(glm::vec2 worldPoint) {
  if (!finite(worldPoint)) {
    Log::error(object().path(), ": position is not a finite number; ignored");
    return;
  }
  Transform& t = object().transform();
  t.setPosition({worldPoint, t.position().z});
  if (body_) body_->SetTransform(physics2d::toB2(world_->toMetres(worldPoint)), body_->GetAngle());
}

void RigidBody2D::addForce(glm::vec2 force, ForceMode2D mode) {
  if (!finite(force)) {
    Log::error(object().path(), ": force is not a finite number; ignored");
    return;
  }
  if (!body_) return;
  applySettings();  // a mass set just before counts
  // With 100 world units in a metre, a force of 500 becomes 5 newtons. It acts at the centre, so
  // it adds no spin, and the flag below wakes a sleeping body.
  const b2Vec2 f = physics2d::toB2(force / world_->worldUnitsPerMetre());
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(f, true);
  } else {
    body_->ApplyForceToCenter(f, true);
  }
}

void RigidBody2D::followObject() {
  if (!body_) return;
  applySettings();
  const Transform& t = object().transform();
  const b2Vec2 at = physics2d::toB2(world_->toMetres(glm::vec2(t.position())));
  const float angle = angleZ(t);
  // The tolerance, a tenth of a millimetre in Box2D's metres, absorbs rounding from the last
  // write-back, so only a real move by code resets the transform. Angles are compared around the
  // circle because the body's keeps counting: 7.0 on the body and 0.717 on the object are the same
  // turn.
  if ((at - body_->GetPosition()).Length() > 1e-4f || std::abs(angleBetween(angle, body_->GetAngle())) > 1e-4f)
    body_->SetTransform(at, angle);
  if (auto* joint = get<TargetJoint2D>(); joint && joint->pulling()) joint->applySettings();
}

void RigidBody2D::writeToObject() {
  // Static and sleeping bodies have not moved, so their objects are left untouched.
  if (!body_ || body_->GetType() == b2_staticBody || !body_->IsAwake()) return;
  Transform& t = object().transform();
  const glm::vec2 at = world_->toWorld(toGlm(body_->GetPosition()));
  const glm::vec3 now = t.position();
  if (glm::vec2(now) != at) t.setPosition({at, now.z});
  // The write replaces the object's rotation with a pure turn about z, so it is skipped when the
  // angle has not changed.
  if (!fixedRotation_ && std::abs(angleBetween(angleZ(t), body_->GetAngle())) > 1e-6f)
    t.setRotation(glm::angleAxis(body_->GetAngle(), glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace engine
