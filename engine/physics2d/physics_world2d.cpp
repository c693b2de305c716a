/*
 * Steps a Box2D world of its own and turns touches into calls on behaviours. simulate() pulls
 * object transforms in, steps, writes the results back and then looks for trigger overlaps that
 * Box2D does not report. The listener and that search only append to `contacts_`; deliver()
 * empties it from a later hook, or at once through step(). Box2D works in metres in this object's
 * local frame, so points cross through toMetres() and toWorld(). Bodies and colliders are listed
 * as raw pointers and must be removed before they die.
 */
#include "engine/physics2d/physics_world2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact2d.h"
#include "engine/physics2d/rigid_body2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/physics2d/units2d.h"

namespace engine {

using physics2d::finite;
using physics2d::toB2;
using physics2d::toGlm;

namespace {

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The behaviours that hear a collider's contacts: those of its object and,
// when its body sits on another object, those of that one.
template <class Call>
void tellSide(Collider2D& side, Call call) {
  std::vector<SceneObject*> objects{&side.object()};
  if (RigidBody2D* rb = side.attachedRigidbody(); rb && &rb->object() != &side.object()) objects.push_back(&rb->object());
  for (SceneObject* o : objects) {
    Ref<SceneObject> alive(o);
    // A call may destroy the object or change its components, so `alive` is tested before each
    // read and the size is fetched again.
    for (size_t i = 0; alive && i < o->components().size(); ++i) {
      Behaviour* b = o->components()[i].get();
      auto* receiver = dynamic_cast<ContactReceiver2D*>(b);
      if (receiver && b->isActiveAndEnabled()) call(*receiver);
    }
  }
}

}  // namespace

class PhysicsWorld2D::Listener final : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld2D& world) : world_(world) {}
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    glm::vec2 point{0.0f}, normal{0.0f};
    if (!trigger) {
      b2WorldManifold m;
      contact->GetWorldManifold(&m);
      const int n = contact->GetManifold()->pointCount;
      for (int i = 0; i < n; ++i) point += toGlm(m.points[i]) / static_cast<float>(n);
      normal = toGlm(m.normal);
    }
    world_.record(*a, *b, trigger, world_.toWorld(point), normal);
  }

 private:
  PhysicsWorld2D& world_;
};

PhysicsWorld2D::PhysicsWorld2D()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))), listener_(std::make_unique<Listener>(*this)) {
  world_->SetContactListener(listener_.get());
}

// Delegating gives the copy an empty Box2D world and a listener bound to itself. It also
// default-builds the base, so the enabled state is copied by hand.
PhysicsWorld2D::PhysicsWorld2D(const PhysicsWorld2D& other) : PhysicsWorld2D() {
  gravity = other.gravity;
  unitsPerMetre = other.unitsPerMetre;
  velocityIterations = other.velocityIterations;
  positionIterations = other.positionIterations;
  setEnabled(other.enabled());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Everything on it went when it was switched off; what is left goes with Box2D's world.
  world_->SetContactListener(nullptr);
}

PhysicsWorld2D* PhysicsWorld2D::of(const SceneObject& object) {
  if (PhysicsWorld2D* nearest = object.getInParents<PhysicsWorld2D>()) return nearest;
  for (const auto& root : world().scene().top().children()) {
    if (auto* whole = root->get<PhysicsWorld2D>(); whole && whole->wholeScene) return whole;
  }
  return nullptr;
}

void PhysicsWorld2D::onEnable() {
  stepHook_ = world().addHook(WorldHook::FixedStep, [this] { simulate(Time::fixedDelta()); });
  contactHook_ = world().addHook(WorldHook::AfterStep, [this] { deliver(); });
}

void PhysicsWorld2D::onDisable() {
  world().removeHook(stepHook_);
  world().removeHook(contactHook_);
  stepHook_ = contactHook_ = 0;
}

// With unitsPerMetre 100 on an object scaled by 2, a metre is 200 world units. A zero or
// non-finite result becomes 1, since callers divide by it.
float PhysicsWorld2D::worldUnitsPerMetre() const {
  const float scale = std::abs(object().transform().lossyScale().x);
  const float upm = unitsPerMetre * scale;
  return finite(upm) && upm > 0.0f ? upm : 1.0f;
}

// The inverse transform already removes the object's scale, so only unitsPerMetre is divided out:
// with 100 and a scale of 2, a point 400 world units away is 200 local units, or 2 m.
glm::vec2 PhysicsWorld2D::toMetres(glm::vec2 worldPoint) const {
  const Transform& t = object().transform();
  const glm::vec3 local = t.inverseTransformPoint({worldPoint, t.position().z});
  const float upm = unitsPerMetre > 0.0f ? unitsPerMetre : 1.0f;
  return glm::vec2(local) / upm;
}

glm::vec2 PhysicsWorld2D::toWorld(glm::vec2 metres) const {
  const float upm = unitsPerMetre > 0.0f ? unitsPerMetre : 1.0f;
  return glm::vec2(object().transform().transformPoint({metres * upm, 0.0f}));
}

b2Body& PhysicsWorld2D::ground() {
  if (!ground_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
  }
  return *ground_;
}

void PhysicsWorld2D::add(RigidBody2D& body) { bodies_.push_back(&body); }
void PhysicsWorld2D::remove(RigidBody2D& body) { std::erase(bodies_, &body); }
void PhysicsWorld2D::add(Collider2D& collider) { colliders_.push_back(&collider); }
void PhysicsWorld2D::remove(Collider2D& collider) { std::erase(colliders_, &collider); }

void PhysicsWorld2D::record(Collider2D& a, Collider2D& b, bool trigger, glm::vec2 point, glm::vec2 normal) {
  contacts_.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), trigger, point, normal});
}

// Without this, a new fixture allocated at the same address could pass for an old overlap and lose
// its enter call. Erasing keeps the list sorted, as binary_search needs.
void PhysicsWorld2D::forget(b2Fixture* fixture) {
  std::erase_if(kinematicOverlaps_, [fixture](const auto& p) { return p.first == fixture || p.second == fixture; });
}

void PhysicsWorld2D::step(float dt) {
  simulate(dt);
  deliver();
}

void PhysicsWorld2D::simulate(float dt) {
  if (!finite(dt) || dt <= 0.0f) return;
  // The order matters: the step must see objects where game code left them, and the overlap search
  // needs the positions the step produced.
  followObjects();
  world_->Step(dt, velocityIterations, positionIterations);
  writeBack();
  findKinematicTriggers();
}

void PhysicsWorld2D::followObjects() {
  const float upm = worldUnitsPerMetre();
  const bool rescaled = std::abs(upm - builtUnitsPerMetre_) > 1e-6f * upm;
  builtUnitsPerMetre_ = upm;
  // `gravity` is in world units: -1000 at 200 units per metre gives Box2D -5.
  if (finite(gravity)) world_->SetGravity(toB2(gravity / upm));
  // Copies: following an object never adds or removes bodies, but stays safe if it did.
  for (RigidBody2D* body : std::vector<RigidBody2D*>(bodies_)) body->followObject();
  // Bodies go first because a rebuilt shape is placed relative to its body's current transform.
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) c->follow(rescaled);
}

void PhysicsWorld2D::writeBack() {
  for (RigidBody2D* body : bodies_) body->writeToObject();
}

// Box2D makes contacts only when at least one body is dynamic, so a kinematic body meeting a
// static or kinematic trigger is found here by query. A pair is recorded only if the previous
// step's list lacks it, so a lasting overlap is told once.
void PhysicsWorld2D::findKinematicTriggers() {
  std::vector<std::pair<b2Fixture*, b2Fixture*>> now;
  for (RigidBody2D* rb : bodies_) {
    b2Body* body = rb->b2();
    if (!body || body->GetType() != b2_kinematicBody) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      struct Query final : b2QueryCallback {
        b2Fixture* self;
        std::vector<std::pair<b2Fixture*, b2Fixture*>>* out;
        bool ReportFixture(b2Fixture* g) override {
          const b2Body* other = g->GetBody();
          // Pairs with a dynamic body already reach the listener and would be told twice.
          if (other == self->GetBody() || other->GetType() == b2_dynamicBody) return true;
          if (!self->IsSensor() && !g->IsSensor()) return true;
          // The query matches bounding boxes only, so two circles near each other's corners can
          // match while apart; this tests the shapes themselves.
          if (!b2TestOverlap(self->GetShape(), 0, g->GetShape(), 0, self->GetBody()->GetTransform(), other->GetTransform()))
            return true;
          // Two kinematic fixtures find each other from both sides; putting the lower address
          // first makes those pairs equal, so unique() drops one.
          out->push_back(self < g ? std::pair{self, g} : std::pair{g, self});
          return true;
        }
      } query;
      query.self = f;
      query.out = &now;
      world_->QueryAABB(&query, f->GetAABB(0));
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  for (const auto& pair : now) {
    if (std::binary_search(kinematicOverlaps_.begin(), kinematicOverlaps_.end(), pair)) continue;
    Collider2D* a = colliderOf(pair.first);
    Collider2D* b = colliderOf(pair.second);
    if (a && b) record(*a, *b, true, {}, {});
  }
  kinematicOverlaps_ = std::move(now);
}

void PhysicsWorld2D::deliver() {
  std::vector<Contact> contacts;
  // Swapping empties `contacts_`, so a contact recorded during a call waits for the next delivery
  // instead of changing the list being walked.
  contacts.swap(contacts_);
  auto inPlay = [](const Ref<Collider2D>& c) { return c && c->hasShape(); };
  for (const Contact& c : contacts) {
    if (!inPlay(c.a) || !inPlay(c.b)) continue;
    if (c.trigger) {
      tellSide(*c.a, [&](ContactReceiver2D& r) { r.onTriggerEnter2D(*c.b); });
      if (inPlay(c.a) && inPlay(c.b)) tellSide(*c.b, [&](ContactReceiver2D& r) { r.onTriggerEnter2D(*c.a); });
    } else {
      // Box2D's normal points from A to B. For a ball A on a floor B it is (0, -1), so the ball
      // hears (0, 1) and the floor (0, -1).
      const Collision2D seenByA{c.b, Ref<SceneObject>(c.b->object()), c.point, -c.normal};
      tellSide(*c.a, [&](ContactReceiver2D& r) { r.onCollisionEnter2D(seenByA); });
      if (!inPlay(c.a) || !inPlay(c.b)) continue;
      const Collision2D seenByB{c.a, Ref<SceneObject>(c.a->object()), c.point, c.normal};
      tellSide(*c.b, [&](ContactReceiver2D& r) { r.onCollisionEnter2D(seenByB); });
    }
  }
}

}  // namespace engine
