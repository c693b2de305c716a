// Contents: who a collision object stands for (Link) and the trigger
// test's callback; the world's state (Impl): rest, bodies, static colliders
// and triggers, joints, contacts, stepping; then the world's calls for the
// components, and the active scene's world.

#include "engine/physics3d/physics_world3d.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/hinge_joint3d.h"
#include "engine/physics3d/rigid_body3d.h"

namespace engine {

namespace {

// Closer than this counts as touching (Bullet keeps contact points a little
// beyond the surfaces).
constexpr float kTouching = 0.01f;

// Who a collision object stands for.
struct Link {
  Ref<SceneObject> object;   // the object told about contacts
  Ref<RigidBody3D> body;     // null for a static collider or a trigger
  Ref<Collider3D> collider;  // the collider (a body's first one)
};

// The user pointer leads to the `Link` inside a body or collider entry, so that entry must outlive
// the Bullet object's use in the world.
Link* linkOf(const btCollisionObject* o) { return static_cast<Link*>(o->getUserPointer()); }

using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

// Bullet may report the same two objects in either order; sorting by address gives one key for
// both.
Pair ordered(const btCollisionObject* a, const btCollisionObject* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

btTransform placement(const Transform& t, glm::vec3 centre) {
  const glm::quat r = t.rotation();
  // The centre is scaled, then turned: centre (1, 0, 0) at scale 2 on an object turned 90 degrees
  // about z lands at (0, 2, 0) from its position. Scale is left out of the result because the
  // shape already has it.
  const glm::vec3 p = t.position() + r * (centre * t.lossyScale());
  return btTransform(toBt(r), toBt(p));
}

bool finiteMatrix(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// Every collider that makes up a body: those on its object and below, down to
// objects that carry a body of their own; triggers stand apart.
void gatherColliders(SceneObject& o, bool top, std::vector<Collider3D*>& out) {
  if (!top && (!o.activeSelf() || o.get<RigidBody3D>())) return;
  for (const auto& c : o.components()) {
    auto* col = dynamic_cast<Collider3D*>(c.get());
    if (col && col->enabled() && !col->isTrigger()) out.push_back(col);
  }
  for (const auto& ch : o.children()) gatherColliders(*ch, false, out);
}

// Every trigger test sees every body, static filtering or not (Bullet pairs
// no kinematic body with a static object): the pairs are tested directly.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  std::set<const btCollisionObject*>* inside;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b,
                           int, int) override {
    if (cp.getDistance() >= 0.0f) return 0;
    const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    Link* l = linkOf(other);
    if (l && l->body) inside->insert(other);
    return 0;
  }
};

}  // namespace

struct PhysicsWorld3D::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared after the parts it points to, so it is built last and destroyed before them.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  struct BodyEntry {
    RigidBody3D* component;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Shape3D> shapes;
    std::vector<Collider3D*> colliders;
    Link link;
  };
  // Entries are held by pointer so that their address stays fixed when they move into the map;
  // Bullet's user pointers lead into them.
  std::map<RigidBody3D*, std::unique_ptr<BodyEntry>> bodies;

  struct ColliderEntry {
    Collider3D* component;
    // The scale the shape was last made at; `syncFromObjects` remakes the shape when the object's
    // scale differs.
    glm::vec3 scale{1.0f};
    Link link;
  };
  std::map<Collider3D*, std::unique_ptr<ColliderEntry>> statics;   // in the Bullet world
  std::map<Collider3D*, std::unique_ptr<ColliderEntry>> triggers;  // tested after each substep

  struct JointEntry {
    HingeJoint3D* component;
    std::unique_ptr<btHingeConstraint> constraint;
    bool framesKnown = false;
    btTransform frameInOther, frameInOwn;
    std::array<float, 11> settings{};  // what drives it, as last stepped
  };
  std::map<HingeJoint3D*, std::unique_ptr<JointEntry>> joints;

  // ---- rest ----
  // A world whose every body has stood still for kRestSteps steps sleeps:
  // its steps do nothing (no simulation, no bodies written back, so nothing
  // is drawn again) until something could move them: a body or collider
  // moved, added or removed, a velocity, force or gravity given, a joint's
  // motor, spring or limits changed.
  static constexpr int kRestSteps = 25;
  static constexpr float kStillSpeed = 0.02f;    // units a second
  static constexpr float kStillTurning = 0.05f;  // radians a second
  int stillSteps = 0;
  void wake() { stillSteps = 0; }
  bool asleep() const { return stillSteps >= kRestSteps; }
  static std::array<float, 11> settingsOf(const HingeJoint3D& j) {
    const JointMotor3D& m = j.motor();
    return {j.useLimits ? 1.0f : 0.0f,
            j.limits.min,
            j.limits.max,
            j.useSpring ? 1.0f : 0.0f,
            j.spring.spring,
            j.spring.damper,
            j.spring.targetPosition,
            j.useMotor ? 1.0f : 0.0f,
            m.targetVelocity,
            m.force,
            m.freeSpin ? 1.0f : 0.0f};
  }
  // Whether anything of the bodies and joints would move them if stepped.
  bool stirred() {
    bool any = false;
    for (auto& [j, e] : joints) {
      const auto now = settingsOf(*j);
      if (now != e->settings) any = true;
      e->settings = now;
    }
    for (auto& [b, e] : bodies) {
      if (b->pendingForce_ != glm::vec3(0.0f) || !still(*e->body)) any = true;
    }
    return any;
  }
  bool still(const btRigidBody& body) const {
    if (body.isStaticOrKinematicObject()) return true;
    return body.getLinearVelocity().length() < kStillSpeed && body.getAngularVelocity().length() < kStillTurning;
  }

  // Pairs found touching in the latest substep. Only a pair missing from it raises an event, which
  // gives one event per touch.
  std::set<Pair> touching;
  std::map<const btCollisionObject*, std::set<const btCollisionObject*>> insideTriggers;

  // Holds its own copies of the links, as the entries they came from may be gone by the time of
  // dispatch.
  struct Event {
    bool trigger;
    Link a, b;  // for a trigger event, a is the trigger
    glm::vec3 point{0}, normal{0}, relativeVelocity{0};
  };
  std::vector<Event> events;

  Impl() { world.setGravity(toBt(gravity)); }

  // The sets are keyed by address, so a removed object must leave them. Otherwise a new object
  // allocated at the same address would seem to be touching already and its first contact would go
  // unreported.
  void forget(const btCollisionObject* o) {
    std::erase_if(touching, [o](const Pair& p) { return p.first == o || p.second == o; });
    insideTriggers.erase(o);
    for (auto& [t, inside] : insideTriggers) inside.erase(o);
  }

  // ---- bodies ----
  void unmakeJointsOf(RigidBody3D* b) {
    // Only the constraint goes; the entry stays in the map, so `simulate` makes the joint again
    // once both bodies are back.
    for (auto& [j, e] : joints) {
      if (e->constraint && (j->own_ == b || j->other_ == b)) unmakeJoint(*e);
    }
  }

  void removeBody(RigidBody3D* b) {
    auto it = bodies.find(b);
    if (it == bodies.end()) return;
    // Constraints hold references to the Bullet body, so they must go before it does.
    unmakeJointsOf(b);
    world.removeRigidBody(it->second->body.get());
    forget(it->second->body.get());
    b->body_ = nullptr;
    bodies.erase(it);
  }

  // Makes the body from its colliders; false when it has none.
  bool makeBody(RigidBody3D& b, glm::vec3 velocity, glm::vec3 spin) {
    std::vector<Collider3D*> colliders;
    gatherColliders(b.object(), true, colliders);
    if (colliders.empty()) return false;
    auto e = std::make_unique<BodyEntry>();
    e->component = &b;
    e->colliders = colliders;
    const bool moving = b.type_ != BodyType3D::Static;
    const Transform& bt = b.transform();
    btCollisionShape* shape = nullptr;
    if (colliders.size() == 1 && &colliders[0]->object() == &b.object() && colliders[0]->offset() == glm::vec3(0.0f)) {
      e->shapes.push_back(colliders[0]->makeShape(bt.lossyScale(), moving));
      shape = e->shapes.back().shape.get();
    } else {
      e->compound = std::make_unique<btCompoundShape>();
      const btTransform bodyT = placement(bt, glm::vec3(0.0f));
      const btTransform inv = bodyT.inverse();
      for (Collider3D* c : colliders) {
        const Transform& ct = c->transform();
        e->shapes.push_back(c->makeShape(ct.lossyScale(), moving));
        if (e->shapes.back().shape) e->compound->addChildShape(inv * placement(ct, c->offset()), e->shapes.back().shape.get());
      }
      shape = e->compound.get();
    }
    if (!shape) return false;
    const float mass = b.type_ == BodyType3D::Dynamic ? b.mass_ : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = placement(bt, glm::vec3(0.0f));
    e->body = std::make_unique<btRigidBody>(info);
    btRigidBody* body = e->body.get();
    if (b.type_ == BodyType3D::Kinematic)
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type_ != BodyType3D::Static) body->setActivationState(DISABLE_DEACTIVATION);
    // Each body's gravity is the world's times its scale, set by writeSettings.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    e->link = {b.object(), b, colliders[0]};
    body->setUserPointer(&e->link);
    world.addRigidBody(body);
    writeSettings(*e);
    if (mass > 0) {
      body->setLinearVelocity(toBt(velocity));
      body->setAngularVelocity(toBt(spin));
    }
    b.body_ = body;
    b.placed_ = bt.worldMatrix();
    bodies[&b] = std::move(e);
    return true;
  }

  // Writes the body's settings and its first collider's surface to Bullet:
  // when the body is made, and again whenever one of them changes.
  void writeSettings(BodyEntry& e) {
    RigidBody3D& b = *e.component;
    btRigidBody& body = *e.body;
    const Collider3D& surface = *e.colliders[0];
    body.setFriction(surface.friction());
    body.setRestitution(surface.bounciness());
    // Bullet keeps (1 − d)^dt of the velocity; a rate r a second is d = 1 − e^−r.
    body.setDamping(1.0f - std::exp(-b.linearDamping_), 1.0f - std::exp(-b.angularDamping_));
    if (b.type_ == BodyType3D::Dynamic) {
      btVector3 inertia(0, 0, 0);
      body.getCollisionShape()->calculateLocalInertia(b.mass_, inertia);
      body.setMassProps(b.mass_, inertia);
      body.updateInertiaTensor();
    }
    body.setGravity(toBt(gravity * b.gravityScale_));  // after the mass: Bullet stores it as a force
    if (b.continuousCollision_) {
      btVector3 lo, hi;
      body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * 0.5f;
      const float smallest = std::min({half.x(), half.y(), half.z()});
      body.setCcdMotionThreshold(smallest * 0.5f);
      body.setCcdSweptSphereRadius(smallest * 0.9f);
    } else {
      body.setCcdMotionThreshold(0.0f);
      body.setCcdSweptSphereRadius(0.0f);
    }
  }

  // ---- static colliders and triggers ----
  void placeCollider(ColliderEntry& e, bool remakeShape) {
    Collider3D& c = *e.component;
    const Transform& t = c.transform();
    if (remakeShape || !c.ownShape_.shape) {
      e.scale = t.lossyScale();
      c.ownShape_ = c.makeShape(e.scale, false);
      if (c.ownShape_.shape) c.own_->setCollisionShape(c.ownShape_.shape.get());
    }
    c.own_->setWorldTransform(placement(t, c.offset()));
    c.placed_ = t.worldMatrix();
  }

  // ---- joints ----
  void unmakeJoint(JointEntry& e) {
    // Also reached for joints that were registered but never made. Clearing the component's
    // pointers makes its angle and velocity read 0.
    if (!e.constraint) return;
    world.removeConstraint(e.constraint.get());
    e.constraint.reset();
    e.component->constraint_ = nullptr;
    e.component->own_ = nullptr;
    e.component->other_ = nullptr;
  }

  void tryMakeJoint(JointEntry& e) {
    HingeJoint3D& j = *e.component;
    if (e.constraint || !j.isActiveAndEnabled()) return;
    RigidBody3D* own = j.get<RigidBody3D>();
    RigidBody3D* other = j.connectedBody.get();
    if (!own || !other || own == other) {
      if (!j.reported_) {
        j.reported_ = true;
        Log::error("HingeJoint3D on \"", j.object().path(),
                   "\": ", !own ? "its object has no RigidBody3D" : "it has no connected body", "; the joint does nothing");
      }
      return;
    }
    if (!own->body_ || !other->body_) return;  // waits for both bodies
    if (!e.framesKnown) {
      // The frames: the pivot with the axis as z, in each body's frame, where
      // they stand now (the joint's zero angle).
      const glm::vec3 pivot = j.transform().transformPoint(j.anchor);
      const glm::vec3 axis = j.worldAxis();
      const glm::quat q(glm::vec3(0, 0, 1), axis);
      const btTransform world(toBt(q), toBt(pivot));
      e.frameInOwn = own->body_->getWorldTransform().inverse() * world;
      e.frameInOther = other->body_->getWorldTransform().inverse() * world;
      e.framesKnown = true;
    }
    e.constraint = std::make_unique<btHingeConstraint>(*other->body_, *own->body_, e.frameInOther, e.frameInOwn, false);
    world.addConstraint(e.constraint.get(), true);
    j.constraint_ = e.constraint.get();
    j.own_ = own;
    j.other_ = other;
  }

  // Bullet's hinge angle runs the other way round from ours (the joint's
  // body turning about the axis), so angles, speeds and limits change sign.
  void driveJoint(JointEntry& e, float dt) {
    HingeJoint3D& j = *e.component;
    btHingeConstraint* h = e.constraint.get();
    if (!h) return;
    if (j.useLimits) {
      h->setLimit(glm::radians(-j.limits.max), glm::radians(-j.limits.min), 0.9f, 0.3f, 1.0f);
    } else {
      h->setLimit(1.0f, -1.0f);  // low above high: free
    }
    const JointMotor3D& m = j.motor_;
    bool motorOn = j.useMotor && m.force > 0.0f;
    if (motorOn && m.freeSpin) {
      const float v = j.velocity();
      if (m.targetVelocity >= 0 ? v >= m.targetVelocity : v <= m.targetVelocity) motorOn = false;
    }
    h->enableAngularMotor(motorOn, glm::radians(-m.targetVelocity), motorOn ? m.force * dt : 0.0f);
    if (j.useSpring) {
      const float torque = j.spring.spring * (j.spring.targetPosition - j.angle()) - j.spring.damper * j.velocity();
      const btVector3 axis = toBt(j.worldAxis()) * torque;
      j.own_->body_->applyTorque(axis);
      if (j.other_->type_ == BodyType3D::Dynamic) j.other_->body_->applyTorque(-axis);
    }
  }

  // ---- contacts ----
  void gatherCollisions() {
    std::set<Pair> now;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btManifoldPoint* touch = nullptr;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        // Bullet keeps manifolds for objects that are only near each other, so one point within
        // the tolerance is needed to call it a touch.
        if (m->getContactPoint(k).getDistance() < kTouching) {
          touch = &m->getContactPoint(k);
          break;
        }
      }
      if (!touch) continue;
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      const Pair key = ordered(a, b);
      // Recorded before the test below, so a lasting contact stays in the set and is not reported
      // again.
      now.insert(key);
      if (touching.contains(key)) continue;
      Link* la = linkOf(a);
      Link* lb = linkOf(b);
      if (!la || !lb) continue;
      Event ev{false, *la, *lb};
      ev.point = toGlm(touch->getPositionWorldOnB());
      // The normal points from b towards a; `dispatch` flips it when telling b.
      ev.normal = toGlm(touch->m_normalWorldOnB);
      // The velocities from before the substep in which they met: after it,
      // the bounce has already been taken.
      auto vel = [](const btCollisionObject* o) {
        const Link* l = linkOf(o);
        RigidBody3D* b = l ? l->body.get() : nullptr;
        return b ? b->velocityBefore_ : glm::vec3(0.0f);
      };
      // A static collider counts as still, so a ball falling at 3 onto a floor gives (0, -3, 0)
      // when the ball is a.
      ev.relativeVelocity = vel(a) - vel(b);
      events.push_back(std::move(ev));
    }
    touching = std::move(now);
  }

  // Only bodies can be inside a trigger, and a scene has few of them: each
  // trigger is tested against the bodies whose boxes in the broadphase meet
  // its own, not against everything its box reaches (the table, the walls).
  void gatherTriggers() {
    std::vector<btCollisionObject*> inWorld;
    for (auto& [b, e] : bodies) {
      if (e->body && e->body->getBroadphaseHandle()) inWorld.push_back(e->body.get());
    }
    for (auto& [c, e] : triggers) {
      if (!c->own_ || !c->ownShape_.shape) continue;
      std::set<const btCollisionObject*> now;
      OverlapCallback cb;
      cb.self = c->own_.get();
      cb.inside = &now;
      btVector3 lo, hi;
      c->own_->getCollisionShape()->getAabb(c->own_->getWorldTransform(), lo, hi);
      for (btCollisionObject* body : inWorld) {
        const btBroadphaseProxy* box = body->getBroadphaseHandle();
        if (TestAabbAgainstAabb2(lo, hi, box->m_aabbMin, box->m_aabbMax)) world.contactPairTest(c->own_.get(), body, cb);
      }
      auto& before = insideTriggers[c->own_.get()];
      for (const btCollisionObject* o : now) {
        if (before.contains(o)) continue;
        Link* l = linkOf(o);
        if (l) events.push_back({true, e->link, *l});
      }
      before = std::move(now);
    }
  }

  static void tell(const Link& who, const std::function<void(ContactHandler3D&)>& call) {
    SceneObject* o = who.object.get();
    if (!o || !o->activeInHierarchy()) return;
    // The handlers are listed first as references because a call may add, remove or destroy
    // components. Each one is checked again just before its turn.
    std::vector<Ref<Behaviour>> handlers;
    for (const auto& c : o->components()) {
      if (dynamic_cast<ContactHandler3D*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    }
    for (const Ref<Behaviour>& h : handlers) {
      Behaviour* b = h.get();
      if (!b || !b->isActiveAndEnabled() || !o->activeInHierarchy()) continue;
      call(*dynamic_cast<ContactHandler3D*>(b));
    }
  }

  static bool present(const Link& l) { return l.object && l.collider && l.object->activeInHierarchy(); }

  void dispatch() {
    std::vector<Event> pending = std::move(events);
    events.clear();
    for (const Event& ev : pending) {
      if (!present(ev.a) || !present(ev.b)) continue;
      if (ev.trigger) {
        tell(ev.a, [&](ContactHandler3D& h) {
          if (Collider3D* other = ev.b.collider.get()) h.onTriggerEnter3D(*other);
        });
        if (!present(ev.a) || !present(ev.b)) continue;
        tell(ev.b, [&](ContactHandler3D& h) {
          if (Collider3D* trigger = ev.a.collider.get()) h.onTriggerEnter3D(*trigger);
        });
        continue;
      }
      tell(ev.a, [&](ContactHandler3D& h) {
        if (!present(ev.b)) return;
        h.onCollisionEnter3D({ev.b.object, ev.b.body, ev.b.collider, ev.point, ev.normal, ev.relativeVelocity});
      });
      if (!present(ev.a) || !present(ev.b)) continue;
      tell(ev.b, [&](ContactHandler3D& h) {
        if (!present(ev.a)) return;
        h.onCollisionEnter3D({ev.a.object, ev.a.body, ev.a.collider, ev.point, -ev.normal, -ev.relativeVelocity});
      });
    }
  }

  // ---- stepping ----
  // Objects moved by hand since the last step take their bodies and
  // colliders with them.
  // Returns whether anything was moved.
  bool syncFromObjects(float dt) {
    bool moved = false;
    for (auto& [b, e] : bodies) {
      const glm::mat4 m = b->transform().worldMatrix();
      if (m == b->placed_) continue;
      moved = true;
      if (!finiteMatrix(m)) {
        Log::error("RigidBody3D on \"", b->object().path(),
                   "\": its object's position is not finite; the body stays where it was");
        b->placed_ = m;
        continue;
      }
      const btTransform before = e->body->getWorldTransform();
      const btTransform t = placement(b->transform(), glm::vec3(0.0f));
      e->body->setWorldTransform(t);
      e->body->setInterpolationWorldTransform(t);
      if (b->type_ == BodyType3D::Kinematic && dt > 0) {
        e->body->setLinearVelocity((t.getOrigin() - before.getOrigin()) / dt);
      }
      world.updateSingleAabb(e->body.get());
      b->placed_ = m;
    }
    auto syncCollider = [&](ColliderEntry& e, bool inWorld) {
      Collider3D& c = *e.component;
      const glm::mat4 m = c.transform().worldMatrix();
      if (m == c.placed_) return;
      moved = true;
      if (!finiteMatrix(m)) {
        Log::error("Collider3D on \"", c.object().path(),
                   "\": its object's position is not finite; the collider stays where it was");
        c.placed_ = m;
        return;
      }
      const glm::vec3 s = c.transform().lossyScale();
      placeCollider(e, s != e.scale);
      if (inWorld) world.updateSingleAabb(c.own_.get());
    };
    for (auto& [c, e] : statics) syncCollider(*e, true);
    for (auto& [c, e] : triggers) syncCollider(*e, false);
    return moved;
  }

  void writeBack() {
    for (auto& [b, e] : bodies) {
      if (b->type_ != BodyType3D::Dynamic) continue;
      const btTransform& t = e->body->getWorldTransform();
      Transform& tr = b->transform();
      const glm::vec3 p = toGlm(t.getOrigin());
      const glm::quat q = toGlm(t.getRotation());
      if (p != tr.position()) tr.setPosition(p);
      if (q != tr.rotation()) tr.setRotation(q);
      b->placed_ = tr.worldMatrix();
    }
  }
};

PhysicsWorld3D::PhysicsWorld3D() : impl_(std::make_unique<Impl>()) {}

// Joints go first because their constraints refer to the bodies removed next.
PhysicsWorld3D::~PhysicsWorld3D() {
  // Components that outlive the world forget it.
  for (auto& [j, e] : impl_->joints) impl_->unmakeJoint(*e);
  for (auto& [b, e] : impl_->bodies) {
    impl_->world.removeRigidBody(e->body.get());
    b->body_ = nullptr;
  }
  for (auto& [c, e] : impl_->statics) {
    impl_->world.removeCollisionObject(c->own_.get());
    c->inWorld_ = false;
  }
  for (auto& [c, e] : impl_->triggers) c->inWorld_ = false;
}

glm::vec3 PhysicsWorld3D::gravity() const { return impl_->gravity; }

void PhysicsWorld3D::setGravity(glm::vec3 g) {
  if (!finite(g)) {
    Log::error("Physics3D: gravity (", g.x, ", ", g.y, ", ", g.z, ") is not finite; ignored");
    return;
  }
  impl_->gravity = g;
  impl_->wake();
  impl_->world.setGravity(toBt(g));
  for (auto& [b, e] : impl_->bodies) e->body->setGravity(toBt(g * b->gravityScale_));
}

void PhysicsWorld3D::simulate(float dt) {
  Impl& w = *impl_;
  if (dt <= 0.0f) return;
  for (auto& [j, e] : w.joints) w.tryMakeJoint(*e);
  const bool moved = w.syncFromObjects(dt);
  if (w.stirred() || moved) w.wake();
  if (w.asleep()) return;
  const float sub = dt / static_cast<float>(kSubsteps);
  for (int k = 0; k < kSubsteps; ++k) {
    for (auto& [b, e] : w.bodies) {
      if (b->pendingForce_ != glm::vec3(0.0f)) e->body->applyCentralForce(toBt(b->pendingForce_));
    }
    for (auto& [j, e] : w.joints) w.driveJoint(*e, sub);
    for (auto& [b, e] : w.bodies) b->velocityBefore_ = toGlm(e->body->getLinearVelocity());
    w.world.stepSimulation(sub, 0, sub);
    w.gatherCollisions();
    w.gatherTriggers();
  }
  bool allStill = true;
  for (auto& [b, e] : w.bodies) {
    b->pendingForce_ = glm::vec3(0.0f);
    allStill = allStill && w.still(*e->body);
  }
  w.stillSteps = allStill ? w.stillSteps + 1 : 0;
  w.writeBack();
}

bool PhysicsWorld3D::asleep() const { return impl_->asleep(); }

void PhysicsWorld3D::step(float dt) {
  simulate(dt);
  dispatchContacts();
}

int PhysicsWorld3D::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
void PhysicsWorld3D::add(Collider3D& c) {
  Impl& w = *impl_;
  w.wake();
  if (c.inWorld_) return;
  auto e = std::make_unique<Impl::ColliderEntry>();
  e->component = &c;
  e->link = {c.object(), nullptr, c};
  c.own_ = std::make_unique<btCollisionObject>();
  c.own_->setUserPointer(&e->link);
  c.own_->setFriction(c.friction_);
  c.own_->setRestitution(c.bounciness_);
  c.ownShape_ = {};
  w.placeCollider(*e, true);
  if (!c.ownShape_.shape) {
    c.own_.reset();
    return;
  }
  c.inWorld_ = true;
  if (c.isTrigger()) {
    w.triggers[&c] = std::move(e);
  } else {
    w.world.addCollisionObject(c.own_.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    w.statics[&c] = std::move(e);
  }
}

void PhysicsWorld3D::remove(Collider3D& c) {
  Impl& w = *impl_;
  if (!c.inWorld_) return;
  w.wake();
  if (c.isTrigger()) {
    w.triggers.erase(&c);
  } else {
    w.world.removeCollisionObject(c.own_.get());
    w.statics.erase(&c);
  }
  w.forget(c.own_.get());
  c.own_.reset();
  c.ownShape_ = {};
  c.inWorld_ = false;
}

void PhysicsWorld3D::add(RigidBody3D& b) {
  if (b.body_) return;
  impl_->wake();
  if (!impl_->makeBody(b, glm::vec3(0.0f), glm::vec3(0.0f))) reportNoCollider(b);
}

void PhysicsWorld3D::reportNoCollider(RigidBody3D& b) {
  if (b.reportedNoCollider_) return;
  b.reportedNoCollider_ = true;
  Log::error("RigidBody3D on \"", b.object().path(), "\" has no collider; the body does nothing");
}

void PhysicsWorld3D::remove(RigidBody3D& b) {
  impl_->wake();
  impl_->removeBody(&b);
}

void PhysicsWorld3D::reshape(Collider3D& c) {
  Impl& w = *impl_;
  if (!c.inWorld_) return;
  w.wake();
  const glm::vec3 scale = c.transform().lossyScale();
  Shape3D made = c.makeShape(scale, false);
  if (!made.shape) {  // why is logged; the collider stays out until its shape can be made
    remove(c);
    return;
  }
  const bool solid = !c.isTrigger();
  Impl::ColliderEntry& e = *(solid ? w.statics : w.triggers).at(&c);
  // A solid leaves the Bullet world while its shape changes, and its pairs with the old shape go.
  if (solid) w.world.removeCollisionObject(c.own_.get());
  c.ownShape_ = std::move(made);
  c.own_->setCollisionShape(c.ownShape_.shape.get());
  e.scale = scale;
  w.placeCollider(e, false);
  if (solid) {
    w.world.addCollisionObject(c.own_.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
}

void PhysicsWorld3D::rebuild(RigidBody3D& b) {
  if (!b.body_) return;
  impl_->wake();
  const glm::vec3 v = b.velocity(), w = b.angularVelocity();
  impl_->removeBody(&b);
  if (!impl_->makeBody(b, v, w)) reportNoCollider(b);
}

void PhysicsWorld3D::applySettings(RigidBody3D& b) {
  auto it = impl_->bodies.find(&b);
  if (it == impl_->bodies.end()) return;
  impl_->wake();
  impl_->writeSettings(*it->second);
}

void PhysicsWorld3D::syncFromObject(RigidBody3D& b) {
  if (!b.body_) return;
  impl_->wake();
  b.placed_ = glm::mat4(0.0f);  // forces the sync
  auto it = impl_->bodies.find(&b);
  if (it == impl_->bodies.end()) return;
  const glm::mat4 m = b.transform().worldMatrix();
  const btTransform t = placement(b.transform(), glm::vec3(0.0f));
  it->second->body->setWorldTransform(t);
  it->second->body->setInterpolationWorldTransform(t);
  impl_->world.updateSingleAabb(it->second->body.get());
  b.placed_ = m;
}

void PhysicsWorld3D::add(HingeJoint3D& j) {
  auto& e = impl_->joints[&j];
  // Adding a joint twice reuses its entry, along with any frames already worked out.
  if (!e) {
    e = std::make_unique<Impl::JointEntry>();
    e->component = &j;
  }
  impl_->tryMakeJoint(*e);
}

void PhysicsWorld3D::remove(HingeJoint3D& j) {
  impl_->wake();
  auto it = impl_->joints.find(&j);
  if (it == impl_->joints.end()) return;
  impl_->unmakeJoint(*it->second);
  impl_->joints.erase(it);
}

// ---- the active scene's world ----

namespace {

// The world of the active scene and the world hooks it is stepped by. A
// service, so that every App starts without one.
struct ActiveWorld {
  std::unique_ptr<PhysicsWorld3D> world;
  Ref<SceneObject> scene;  // the top of the scene the world belongs to
  std::vector<int> hooks;

  // Drops the world and its hooks (the scene is going).
  void drop() {
    // The hooks go together with the world, so a later world does not end up stepped twice.
    for (int id : hooks) engine::world().removeHook(id);
    hooks.clear();
    world.reset();
    scene = nullptr;
  }
};

ActiveWorld& active() { return service<ActiveWorld>(); }

}  // namespace

void PhysicsWorld3D::dispatchContacts() { impl_->dispatch(); }

PhysicsWorld3D* Physics3D::existing() {
  ActiveWorld& a = active();
  // The reference turns null when the scene's top object is destroyed, and the world left behind
  // is dropped on the next request.
  if (a.world && !a.scene) a.drop();
  return a.world.get();
}

PhysicsWorld3D* PhysicsWorld3D::of(const SceneObject&) { return &Physics3D::world(); }

PhysicsWorld3D& Physics3D::world() {
  ActiveWorld& a = active();
  SceneObject* top = &engine::world().scene().top();
  // A different top object means another scene is active, so the old world is dropped and a new
  // one made with its own hooks.
  if (!existing() || a.scene.get() != top) {
    a.drop();
    a.world = std::make_unique<PhysicsWorld3D>();
    a.scene = top;
    World& w = engine::world();
    a.hooks.push_back(w.addHook(WorldHook::FixedStep, [] {
      // The hooks look the world up each time rather than capturing a pointer, so they do nothing
      // once it is gone.
      if (PhysicsWorld3D* pw = Physics3D::existing()) pw->simulate(Time::fixedDelta());
    }));
    a.hooks.push_back(w.addHook(WorldHook::AfterStep, [] {
      // Handlers run in this later hook, when Bullet is no longer stepping, so they may add or
      // remove bodies and colliders.
      if (PhysicsWorld3D* pw = Physics3D::existing()) pw->dispatchContacts();
    }));
    a.hooks.push_back(w.addHook(WorldHook::BeforeUnload, [] { active().drop(); }));
  }
  return *a.world;
}

}  // namespace engine
