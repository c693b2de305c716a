// The 2D physics layer's contract: units and signs of impulses and forces,
// contacts delivered after the step once to each side, callbacks that switch
// their own body off, triggers switched on while running, kinematic bodies
// meeting static triggers, bodies following their objects, and bad input.

#include <gtest/gtest.h>

#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Counts what it hears; optionally switches its own object off on the first collision.
struct Ear : Behaviour, ContactReceiver2D {
  int collisions = 0, triggers = 0;
  bool switchOffOnHit = false;
  Ref<SceneObject> lastOther;
  glm::vec2 lastPoint{0}, lastNormal{0};
  void onCollisionEnter2D(const Collision2D& c) override {
    ++collisions;
    lastOther = c.gameObject;
    lastPoint = c.point;
    lastNormal = c.normal;
    if (switchOffOnHit) object().setActive(false);
  }
  void onTriggerEnter2D(Collider2D& other) override {
    ++triggers;
    lastOther = Ref<SceneObject>(other.object());
  }
};

// A world on a root object; its scale and units per metre stand for a canvas
// (world units are pixels) or a world camera's field (world units are metres).
struct Field {
  TestApp t;
  PhysicsWorld2D* world = nullptr;
  SceneObject* root = nullptr;

  explicit Field(float unitsPerMetre = 1.0f, float scale = 1.0f, glm::vec2 gravity = {0, 0}) {
    t.loadBuilt("Physics2D", [&](Scene& s) {
      SceneObject& r = s.create("World");
      r.transform().setLocalScale(glm::vec3(scale));
      auto& w = r.add<PhysicsWorld2D>();
      w.unitsPerMetre = unitsPerMetre;
      w.gravity = gravity;
    });
    root = t.find("/World");
    world = root->get<PhysicsWorld2D>();
  }
  SceneObject& object(const std::string& name, glm::vec2 at) {
    SceneObject& o = root->createChild(name);
    o.transform().setPosition({at, 0});
    return o;
  }
  // A dynamic ball of radius r (local units) with an ear.
  RigidBody2D& ball(const std::string& name, glm::vec2 at, float r = 0.25f) {
    SceneObject& o = object(name, at);
    o.add<CircleCollider2D>().setRadius(r);
    o.add<Ear>();
    auto& rb = o.add<RigidBody2D>();
    rb.setGravityScale(0);
    return rb;
  }
  // A static box with an ear.
  BoxCollider2D& box(const std::string& name, glm::vec2 at, glm::vec2 size) {
    SceneObject& o = object(name, at);
    auto& b = o.add<BoxCollider2D>();
    b.setSize(size);
    o.add<Ear>();
    return b;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world->step(Time::fixedDelta());
  }
  Ear& ear(const std::string& name) { return *t.find("/World/" + name)->get<Ear>(); }
};

}  // namespace

TEST(Physics2DTest, ImpulsesAndForcesAreInWorldUnitsWithTheirSigns) {
  // A canvas-like world: 100 local units a metre, drawn at half size, so one
  // metre is 50 world units (pixels).
  Field f(100.0f, 0.5f);
  RigidBody2D& rb = f.ball("Ball", {300, 200}, 20);
  rb.setMass(2.0f);
  EXPECT_FLOAT_EQ(f.world->worldUnitsPerMetre(), 50.0f);

  rb.addForce({200, -100}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity().x, 100.0f, 1e-3f);  // impulse / mass, at once
  EXPECT_NEAR(rb.velocity().y, -50.0f, 1e-3f);
  f.steps(1);
  EXPECT_NEAR(rb.position().x, 302.0f, 1e-2f);  // 100 px/s for 1/50 s
  EXPECT_NEAR(rb.position().y, 199.0f, 1e-2f);
  EXPECT_NEAR(f.t.find("/World/Ball")->transform().position().x, 302.0f, 1e-2f);

  // A force acts over the next step only: Δv = F / m × dt.
  rb.setVelocity({0, 0});
  rb.addForce({-1000, 500}, ForceMode2D::Force);
  EXPECT_EQ(rb.velocity(), glm::vec2(0, 0));
  f.steps(1);
  EXPECT_NEAR(rb.velocity().x, -10.0f, 1e-2f);
  EXPECT_NEAR(rb.velocity().y, 5.0f, 1e-2f);
  f.steps(5);
  EXPECT_NEAR(rb.velocity().x, -10.0f, 1e-2f);
}

TEST(Physics2DTest, AContactReachesEachSideOnceAfterTheStepAndACallbackMaySwitchItsBodyOff) {
  Field f;
  RigidBody2D& rb = f.ball("Ball", {0, 2});
  f.box("Floor", {0, 0}, {4, 1});
  f.ear("Ball").switchOffOnHit = true;
  rb.setVelocity({0, -5});
  f.steps(40);
  Ear& ball = f.ear("Ball");
  Ear& floor = f.ear("Floor");
  EXPECT_EQ(ball.collisions, 1);
  EXPECT_EQ(floor.collisions, 1);
  EXPECT_EQ(ball.lastOther.get(), f.t.find("/World/Floor"));
  EXPECT_EQ(floor.lastOther.get(), f.t.find("/World/Ball"));
  EXPECT_NEAR(ball.lastPoint.y, 0.5f, 0.05f);   // on the floor's top
  EXPECT_NEAR(ball.lastNormal.y, 1.0f, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(floor.lastNormal.y, -1.0f, 1e-3f);
  EXPECT_FALSE(rb.inWorld());  // switched off in its own callback
  // Back on, it is a body again where its object stands.
  f.t.find("/World/Ball")->setActive(true);
  EXPECT_TRUE(rb.inWorld());
  EXPECT_NEAR(rb.position().y, f.t.find("/World/Ball")->transform().position().y, 1e-5f);
}

TEST(Physics2DTest, ATriggerSwitchedOnWhileRunningLetsBodiesThroughAndTellsBothSides) {
  Field f;
  RigidBody2D& rb = f.ball("Ball", {-2, 0});
  BoxCollider2D& wall = f.box("Wall", {0, 0}, {0.5f, 4});
  wall.setBounciness(1.0f);
  rb.object().get<Collider2D>()->setBounciness(1.0f);
  rb.setVelocity({5, 0});
  f.steps(40);
  EXPECT_EQ(f.ear("Ball").collisions, 1);
  EXPECT_LT(rb.velocity().x, 0.0f);  // bounced back
  EXPECT_LT(rb.position().x, -0.5f);

  wall.setTrigger(true);
  rb.setVelocity({5, 0});
  f.steps(60);
  EXPECT_GT(rb.position().x, 1.0f);  // went through
  EXPECT_EQ(f.ear("Ball").triggers, 1);
  EXPECT_EQ(f.ear("Wall").triggers, 1);
  EXPECT_EQ(f.ear("Ball").collisions, 1);
}

TEST(Physics2DTest, AKinematicBodyEnteringAStaticTriggerIsDelivered) {
  Field f;
  RigidBody2D& rb = f.ball("Carrier", {-2, 0});
  rb.setBodyType(BodyType2D::Kinematic);
  f.box("Zone", {0, 0}, {1, 1}).setTrigger(true);
  rb.setVelocity({5, 0});
  f.steps(30);
  EXPECT_GT(rb.position().x, 0.5f);
  EXPECT_EQ(f.ear("Zone").triggers, 1);
  EXPECT_EQ(f.ear("Carrier").triggers, 1);
  // Still inside or gone past, no second entry; teleported back in, a new one.
  f.steps(10);
  EXPECT_EQ(f.ear("Zone").triggers, 1);
  rb.setVelocity({0, 0});
  rb.teleport({0, 0});
  f.steps(1);
  EXPECT_EQ(f.ear("Zone").triggers, 2);
}

TEST(Physics2DTest, BodiesFollowTheirObjectsAndShapesFollowTheirScale) {
  Field f(100.0f, 1.0f);
  RigidBody2D& rb = f.ball("Ball", {0, 0}, 20);
  BoxCollider2D& wall = f.box("Wall", {500, 0}, {50, 400});
  // Code moves the wall into the ball's way and the ball's parent's scale doubles.
  wall.object().transform().setPosition({200, 0, 0});
  rb.setVelocity({300, 0});
  f.steps(60);
  EXPECT_EQ(f.ear("Ball").collisions, 1);
  EXPECT_NEAR(rb.position().x, 200.0f - 25.0f - 20.0f, 1.0f);  // resting against the moved wall

  // A teleport by code: the body is there before the next step.
  rb.setVelocity({0, 0});
  rb.object().transform().setPosition({-300, 10, 0});
  f.steps(1);
  EXPECT_NEAR(rb.position().x, -300.0f, 1e-2f);
  EXPECT_NEAR(rb.position().y, 10.0f, 1e-2f);

  // The wall grows (the object's scale): the ball meets it earlier.
  wall.object().transform().setLocalScale({4, 1, 1});  // 200 wide: its left side at 100
  rb.setVelocity({300, 0});
  rb.object().transform().setPosition({-300, 0, 0});
  f.steps(120);
  EXPECT_NEAR(rb.position().x, 100.0f - 20.0f, 1.0f);
}

TEST(Physics2DTest, TheTargetJointPullsTheBodyButNeverThroughAWall) {
  Field f(100.0f, 1.0f);
  RigidBody2D& rb = f.ball("Ball", {0, 0}, 30);
  rb.setLinearDamping(2.0f);
  auto& joint = rb.object().add<TargetJoint2D>();
  joint.maxForce = 1e7f;  // a finger dragged as fast as a finger can go
  joint.frequency = 30.0f;
  f.steps(5);
  EXPECT_NEAR(rb.position().x, 0.0f, 1e-3f);  // a new joint pulls nowhere
  f.box("Wall", {150, 0}, {20, 1000});
  joint.setTarget({1000, 0});
  f.steps(100);
  EXPECT_LT(rb.position().x, 150.0f - 10.0f - 30.0f + 1.0f);
  EXPECT_GT(rb.position().x, 100.0f);
  // Switched off, it lets go; on again, it pulls to the last target.
  joint.setEnabled(false);
  EXPECT_FALSE(joint.pulling());
  joint.setTarget({-500, 0});
  joint.setEnabled(true);
  f.steps(100);
  EXPECT_NEAR(rb.position().x, -500.0f, 5.0f);
}

TEST(Physics2DTest, NonFiniteValuesAndMissingPartsAreLoggedAndChangeNothing) {
  Field f(100.0f, 1.0f);
  RigidBody2D& rb = f.ball("Ball", {10, 20}, 20);
  auto& joint = rb.object().add<TargetJoint2D>();
  joint.maxForce = 0;
  rb.setVelocity({30, 0});
  const float nan = std::nanf(""), inf = INFINITY;
  rb.setVelocity({nan, 0});
  rb.addForce({inf, 0}, ForceMode2D::Impulse);
  rb.addForce({0, nan});
  rb.teleport({nan, nan});
  joint.setTarget({inf, 0});
  rb.object().get<CircleCollider2D>()->setRadius(nan);
  rb.setLinearDamping(nan);
  rb.setMass(-1.0f);
  rb.object().get<CircleCollider2D>()->setFriction(inf);
  EXPECT_EQ(rb.mass(), 1.0f);
  EXPECT_NEAR(rb.velocity().x, 30.0f, 1e-3f);
  EXPECT_EQ(rb.velocity().y, 0.0f);
  EXPECT_NEAR(rb.position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(rb.position().y, 20.0f, 1e-3f);
  EXPECT_NEAR(joint.target().x, 10.0f, 1e-3f);
  f.steps(1);
  EXPECT_NEAR(rb.velocity().x, 30.0f, 1e-3f);
  for (const char* what :
       {"velocity is not a finite number", "force is not a finite number", "position is not a finite number",
        "target is not a finite number", "radius must be positive and finite", "linear damping is not a finite number",
        "mass must be positive; -1 ignored", "collider friction is not a finite number"})
    EXPECT_TRUE(Log::claim(what)) << what;

  // A body under no world, a joint with no body: one line each, nothing else.
  SceneObject& loose = world().scene().create("Loose");
  EXPECT_FALSE(loose.add<RigidBody2D>().inWorld());
  EXPECT_TRUE(Log::claim("/Loose: a rigid body with no physics world above it stays out of play"));
  SceneObject& lone = f.object("Lone", {0, 0});
  EXPECT_FALSE(lone.add<TargetJoint2D>().pulling());
  EXPECT_TRUE(Log::claim("/World/Lone: a target joint needs a rigid body on its object"));
  f.steps(1);
}

TEST(Physics2DTest, AWholeSceneWorldTakesTheBodiesUnderOtherRootsAndOnlyThose) {
  for (const bool wholeScene : {true, false}) {
    SCOPED_TRACE(wholeScene ? "whole scene" : "its own tree only");
    TestApp t;
    t.loadBuilt("Roots", [&](Scene& s) {
      s.create("World").add<PhysicsWorld2D>().wholeScene = wholeScene;
      SceneObject& zone = s.create("Holes").createChild("Zone");
      zone.add<CircleCollider2D>().setTrigger(true);
      zone.add<Ear>();
      SceneObject& blow = s.create("Hammer");
      blow.transform().setPosition({3, 0, 0});
      blow.add<RigidBody2D>(BodyType2D::Kinematic);
      blow.add<CircleCollider2D>().setTrigger(true);
    });
    if (!wholeScene) {
      EXPECT_TRUE(Log::claim("a collider with no physics world above it stays out of play"));
      EXPECT_TRUE(Log::claim("/Hammer: a rigid body with no physics world above it stays out of play"));
      continue;
    }
    t.find("/Hammer")->transform().setPosition({0.2f, 0, 0});
    t.find("/World")->get<PhysicsWorld2D>()->step(Time::fixedDelta());
    EXPECT_EQ(t.find("/Holes/Zone")->get<Ear>()->triggers, 1);
    EXPECT_EQ(t.find("/Holes/Zone")->get<Ear>()->lastOther.get(), t.find("/Hammer"));
  }
}

TEST(Physics2DTest, AngularVelocityIsInRadiansASecondAsIn3D) {
  Field f;
  RigidBody2D& wheel = f.ball("Wheel", {0, 0});
  wheel.setAngularDamping(0.0f);
  f.steps(1);
  wheel.setAngularVelocity(1.0f);
  EXPECT_NEAR(wheel.angularVelocity(), 1.0f, 1e-5f);
  f.steps(25);  // half a second: half a radian
  const glm::quat q = wheel.object().transform().rotation();
  EXPECT_NEAR(2.0f * std::atan2(q.z, q.w), 0.5f, 1e-2f);
}
