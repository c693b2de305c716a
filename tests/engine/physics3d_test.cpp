// The 3D physics layer's contract: the explosion push, triggers entered once
// per entry (teleports and kinematic bodies included), contacts that reach
// behaviours after the step even when a handler removes its own body, hinge
// limits, spring and motor, swept collision of a small fast ball, values
// that are not finite kept away from Bullet, a world at rest that sleeps, and
// settings that take effect on a body already in the world.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Counts the contacts of its object; optionally switches it off or destroys it at the first.
class Counter : public Behaviour, public ContactHandler3D {
 public:
  int collisions = 0, triggers = 0;
  std::string lastOther;
  glm::vec3 lastNormal{0}, lastRelative{0};
  enum class OnFirst { Nothing, SwitchOff, Destroy } onFirst = OnFirst::Nothing;
  void onCollisionEnter3D(const Collision3D& c) override {
    ++collisions;
    lastOther = c.gameObject->name();
    lastNormal = c.normal;
    lastRelative = c.relativeVelocity;
    act();
  }
  void onTriggerEnter3D(Collider3D& other) override {
    ++triggers;
    lastOther = other.object().name();
    act();
  }

 private:
  void act() {
    if (onFirst == OnFirst::SwitchOff) object().setActive(false);
    if (onFirst == OnFirst::Destroy) destroy(&object());
    onFirst = OnFirst::Nothing;
  }
};

SceneObject& ball(Scene& s, const std::string& name, glm::vec3 at, float radius = 0.25f, bool gravity = false) {
  SceneObject& o = s.create(name);
  o.setTag("Ball");
  o.transform().setLocalPosition(at);
  o.add<SphereCollider3D>().setRadius(radius);
  auto& b = o.add<RigidBody3D>();
  b.setGravityScale(gravity ? 1.0f : 0.0f);
  o.add<Counter>();
  return o;
}

SceneObject& box(Scene& s, const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
  SceneObject& o = s.create(name);
  o.transform().setLocalPosition(at);
  auto& c = o.add<BoxCollider3D>();
  c.setSize(size);
  c.setTrigger(trigger);
  o.add<Counter>();
  return o;
}

void step(int n = 1) {
  for (int i = 0; i < n; ++i) Physics3D::world().step(Time::fixedDelta());
}

Counter& counter(TestApp& t, const std::string& path) { return *t.find(path)->get<Counter>(); }
RigidBody3D& body(TestApp& t, const std::string& path) { return *t.find(path)->get<RigidBody3D>(); }

}  // namespace

// The push points from the centre to the body and weakens linearly to nothing
// at the radius; in Force mode it acts for exactly one step.
TEST(Physics3DTest, ExplosionPushFallsOffLinearlyAndLastsOneStep) {
  struct Case {
    float distance;
    float expectedSpeed;  // force × (1 − d/R) × step / mass
  };
  const float force = 1000.0f, radius = 5.0f, mass = 2.0f, dt = Time::fixedDelta();
  for (const Case& c :
       {Case{0.0f, force * dt / mass}, Case{2.5f, 0.5f * force * dt / mass}, Case{5.0f, 0.0f}, Case{7.0f, 0.0f}}) {
    TestApp t;
    const glm::vec3 dir = glm::normalize(glm::vec3(1, 0, 2));
    t.loadBuilt("Explosion", [&](Scene& s) { ball(s, "Ball", dir * c.distance).get<RigidBody3D>()->setMass(mass); });
    RigidBody3D& b = body(t, "/Ball");
    b.addExplosionForce(force, glm::vec3(0), radius);
    step();
    const glm::vec3 v = b.velocity();
    EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f) << "at distance " << c.distance;
    if (c.expectedSpeed > 0) {
      // From the centre outwards; a body at the centre itself goes straight up.
      const glm::vec3 expectedDir = c.distance > 0 ? dir : glm::vec3(0, 1, 0);
      EXPECT_GT(glm::dot(glm::normalize(v), expectedDir), 0.999f) << "at distance " << c.distance;
    }
    step(3);
    EXPECT_NEAR(glm::length(b.velocity()), c.expectedSpeed, 1e-3f) << "the push lasts one step only";
  }
}

TEST(Physics3DTest, ATriggerIsEnteredOncePerEntryAlsoByTeleportAndByKinematicBodies) {
  TestApp t;
  t.loadBuilt("Triggers", [](Scene& s) {
    box(s, "Area", {0, 0, 0}, {2, 2, 2}, true);
    ball(s, "Ball", {10, 0, 0});
    SceneObject& k = ball(s, "Kinematic", {-10, 0, 0});
    k.get<RigidBody3D>()->setBodyType(BodyType3D::Kinematic);
  });
  Counter& area = counter(t, "/Area");
  Counter& ballHeard = counter(t, "/Ball");
  RigidBody3D& b = body(t, "/Ball");

  b.teleport({0, 0, 0});
  step(5);
  EXPECT_EQ(area.triggers, 1) << "staying inside is one entry";
  EXPECT_EQ(ballHeard.triggers, 1) << "the body hears of the trigger too";
  EXPECT_EQ(area.lastOther, "Ball");
  b.teleport({10, 0, 0});
  step();
  b.teleport({0.5f, 0, 0});
  step(2);
  EXPECT_EQ(area.triggers, 2) << "out and in again is a second entry";

  // A kinematic body moved by setting its object's position: Bullet pairs no
  // kinematic body with a static object, the trigger still sees it.
  t.find("/Kinematic")->transform().setPosition({0, 0.5f, 0});
  step(2);
  EXPECT_EQ(area.triggers, 3);
  EXPECT_EQ(area.lastOther, "Kinematic");

  // A dynamic body flying through it enters once.
  b.teleport({-6, 0, 0});
  step();
  b.setVelocity({10, 0, 0});
  step(60);
  EXPECT_EQ(area.triggers, 4);
  EXPECT_GT(b.position().x, 2.0f) << "a trigger stops nothing";
}

TEST(Physics3DTest, CollisionsReachBothSidesAfterTheStepWithTheOtherObjectAndNormal) {
  TestApp t;
  t.loadBuilt("Collisions", [](Scene& s) {
    box(s, "Floor", {0, -1, 0}, {10, 1, 10});
    ball(s, "Ball", {0, 1, 0}, 0.25f, true);
  });
  t.seconds(2);
  Counter& floor = counter(t, "/Floor");
  Counter& b = counter(t, "/Ball");
  EXPECT_GE(floor.collisions, 1);
  EXPECT_EQ(floor.lastOther, "Ball");
  EXPECT_EQ(b.lastOther, "Floor");
  EXPECT_GT(b.lastNormal.y, 0.9f) << "the normal points from the other side (the floor) towards the ball";
  EXPECT_LT(b.lastRelative.y, -2.0f) << "the ball's speed into the floor, from before the bounce";
  const int settled = b.collisions;
  t.seconds(1);
  EXPECT_EQ(b.collisions, settled) << "resting on the floor is not a new contact";
  EXPECT_NEAR(body(t, "/Ball").position().y, -0.25f, 0.03f) << "the ball rests on the floor's top";
}

// A handler that switches off or destroys its own object: the body leaves the
// world, the contacts still waiting for it are dropped, nothing dangles.
TEST(Physics3DTest, AContactHandlerMayRemoveItsOwnBody) {
  for (auto how : {Counter::OnFirst::SwitchOff, Counter::OnFirst::Destroy}) {
    TestApp t;
    t.loadBuilt("Removal", [&](Scene& s) {
      box(s, "Floor", {0, -1, 0}, {10, 1, 10});
      box(s, "Sensor", {0, 0, 0}, {1, 1, 1}, true);
      SceneObject& b = ball(s, "Ball", {0, 0.2f, 0}, 0.25f, true);
      b.get<Counter>()->onFirst = how;
      b.get<RigidBody3D>()->setContinuousCollision(true);
    });
    t.seconds(2);
    EXPECT_EQ(Physics3D::world().bodyCount(), 0);
    if (how == Counter::OnFirst::Destroy) {
      EXPECT_EQ(t.find("/Ball"), nullptr);
    }
    const int heard = counter(t, "/Sensor").triggers + counter(t, "/Floor").collisions;
    EXPECT_LE(heard, 1) << "at most the first contact is heard, from its own step";
    t.seconds(1);
  }
}

// The hinge's angle follows the right-hand rule about its axis; the motor
// drives it at its target speed, the limits stop it, the spring brings it back.
TEST(Physics3DTest, AHingeTurnsByItsMotorWithinItsLimitsAndItsSpringBringsItBack) {
  TestApp t;
  t.loadBuilt("Hinge", [](Scene& s) {
    SceneObject& table = s.create("Table");
    table.add<BoxCollider3D>().setSize({0.1f, 0.1f, 0.1f});
    table.add<RigidBody3D>().setBodyType(BodyType3D::Static);
    SceneObject& flipper = s.create("Flipper");
    flipper.transform().setLocalPosition({0, 0, 2});
    flipper.add<BoxCollider3D>().setSize({2, 0.2f, 0.4f});
    flipper.add<RigidBody3D>().setGravityScale(0.0f);
    auto& hinge = flipper.add<HingeJoint3D>();
    hinge.connectedBody = table.get<RigidBody3D>();
    hinge.anchor = {-1, 0, 0};
    hinge.axis = {0, 1, 0};
  });
  auto& hinge = *t.find("/Flipper")->get<HingeJoint3D>();
  Transform& tr = t.find("/Flipper")->transform();
  step();
  ASSERT_TRUE(hinge.made());
  EXPECT_NEAR(hinge.angle(), 0.0f, 0.01f);

  hinge.useMotor = true;
  hinge.setMotor({90.0f, 500.0f, false});
  step(25);  // half a second
  EXPECT_NEAR(hinge.velocity(), 90.0f, 3.0f);
  EXPECT_NEAR(hinge.angle(), 45.0f, 4.0f);
  EXPECT_NEAR(tr.localAngle({0, 1, 0}), hinge.angle(), 0.5f) << "a positive angle is a right-handed turn about the axis";

  hinge.useLimits = true;
  hinge.limits = {-10.0f, 30.0f};
  step(50);
  EXPECT_NEAR(hinge.angle(), 30.0f, 2.0f) << "the upper limit holds against the motor";
  hinge.setMotor({-90.0f, 500.0f, false});
  step(50);
  EXPECT_NEAR(hinge.angle(), -10.0f, 2.0f) << "the lower limit";

  // A motor of force 0 does nothing; the spring pulls back to its target.
  hinge.setMotor({400.0f, 0.0f, false});
  hinge.useSpring = true;
  hinge.spring = {2.0f, 0.3f, 0.0f};
  step(150);
  EXPECT_NEAR(hinge.angle(), 0.0f, 1.5f);

  // The pivot stays put while the body turns about it.
  const glm::vec3 pivot = tr.transformPoint({-1, 0, 0});
  EXPECT_NEAR(glm::length(pivot - glm::vec3(-1, 0, 2)), 0.0f, 0.02f);
}

TEST(Physics3DTest, ASmallFastBallNeverPassesThroughAThinWall) {
  TestApp t;
  t.loadBuilt("Tunnel", [](Scene& s) {
    box(s, "Wall", {0, 0, 0}, {4, 4, 0.05f});
    ball(s, "Ball", {0, 0, -3}, 0.1f).get<RigidBody3D>()->setContinuousCollision(true);
  });
  RigidBody3D& b = body(t, "/Ball");
  b.setVelocity({0, 0, 400});
  step(10);
  EXPECT_LT(b.position().z, 0.0f) << "the ball bounced off or rests before the wall";
  EXPECT_GE(counter(t, "/Wall").collisions, 1);
}

TEST(Physics3DTest, GravityIsTheWorldsAndValuesThatAreNotFiniteNeverReachBullet) {
  TestApp t;
  t.loadBuilt("Bad", [](Scene& s) {
    ball(s, "Ball", {0, 0, 0}, 0.25f, true);
    s.create("NoCollider").add<RigidBody3D>();
    SceneObject& lone = s.create("LoneHinge");
    lone.add<SphereCollider3D>();
    lone.add<RigidBody3D>();
    lone.add<HingeJoint3D>();
  });
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(Log::claim("RigidBody3D on \"/NoCollider\" has no collider"));
  step();
  EXPECT_TRUE(Log::claim("HingeJoint3D on \"/LoneHinge\": it has no connected body"));
  step();
  int hingeLines = 0;
  for (const LogLine& l : Log::captured()) hingeLines += l.text.find("HingeJoint3D on \"/LoneHinge\"") != std::string::npos;
  EXPECT_EQ(hingeLines, 1) << "one line, not one a step";

  RigidBody3D& b = body(t, "/Ball");
  b.teleport({0, 0, 0});
  b.stop();
  Physics3D::setGravity({0, -4, -10});
  Physics3D::setGravity({nan, 0, 0});
  EXPECT_EQ(Physics3D::gravity(), glm::vec3(0, -4, -10));
  b.setVelocity({nan, 0, 0});
  b.addForce({0, inf, 0}, ForceMode3D::Impulse);
  b.addExplosionForce(nan, {0, 0, 0}, 5);
  b.teleport({inf, 0, 0});
  b.setMass(0.0f);
  b.setGravityScale(nan);
  b.setLinearDamping(inf);
  t.find("/Ball")->get<SphereCollider3D>()->setFriction(nan);
  t.find("/Ball")->transform().setPosition({nan, 0, 0});
  step(50);
  t.find("/Ball")->transform().setPosition(b.position());
  const glm::vec3 v = b.velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_NEAR(v.y, -4.0f, 0.1f) << "a second of the world's gravity";
  EXPECT_NEAR(v.z, -10.0f, 0.1f);
  EXPECT_TRUE(Log::claim("velocity (nan"));
  EXPECT_TRUE(Log::claim("force (0, inf, 0) is not finite"));
  EXPECT_TRUE(Log::claim("explosion force nan"));
  EXPECT_TRUE(Log::claim("position (inf, 0, 0) is not finite"));
  EXPECT_TRUE(Log::claim("gravity (nan"));
  EXPECT_TRUE(Log::claim("its object's position is not finite"));
  EXPECT_TRUE(Log::claim("mass 0 is not positive; ignored"));
  EXPECT_TRUE(Log::claim("gravity scale nan is not finite"));
  EXPECT_TRUE(Log::claim("linear damping inf is not finite"));
  EXPECT_TRUE(Log::claim("friction nan is not finite"));
  EXPECT_EQ(b.mass(), 1.0f);
  EXPECT_EQ(b.gravityScale(), 1.0f);
}

// A world whose bodies have come to rest sleeps: its steps move nothing (so
// nothing is drawn again) until a velocity, a force, gravity or an object
// moved by hand stirs it.
TEST(Physics3DTest, AWorldAtRestSleepsUntilSomethingStirsIt) {
  TestApp t;
  t.loadBuilt("Rest", [](Scene& s) {
    auto& rolling = *ball(s, "Ball", {0, 1, 0}, 0.25f, true).get<RigidBody3D>();
    rolling.setLinearDamping(2.3f);  // so that it comes to rest again
    rolling.setAngularDamping(2.3f);
    box(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
  });
  RigidBody3D& b = body(t, "/Ball");
  Transform& tr = t.find("/Ball")->transform();
  PhysicsWorld3D& world = Physics3D::world();
  step(10);
  EXPECT_FALSE(world.asleep()) << "falling";
  step(200);
  ASSERT_TRUE(world.asleep());
  const glm::vec3 rest = tr.position();
  EXPECT_NEAR(rest.y, 0.25f, 0.02f);
  step(50);
  EXPECT_EQ(tr.position(), rest);

  struct Stir {
    const char* what;
    std::function<void()> stir;
  };
  const Stir stirs[] = {
      {"a velocity",
       [&] {
         b.setVelocity({1, 0, 0});
       }},
      {"a force",
       [&] {
         b.addForce({50, 0, 0}, ForceMode3D::Force);
       }},
      {"gravity",
       [&] {
         world.setGravity({3, -9.81f, 0});
       }},
      {"the floor tilted by hand",
       [&] { t.find("/Floor")->transform().setLocalRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1))); }},
  };
  for (const Stir& s : stirs) {
    SCOPED_TRACE(s.what);
    step(300);
    ASSERT_TRUE(world.asleep());
    const glm::vec3 before = tr.position();
    s.stir();
    step(5);
    EXPECT_FALSE(world.asleep());
    EXPECT_GT(glm::length(tr.position() - before), 0.01f);
    world.setGravity({0, -9.81f, 0});
    t.find("/Floor")->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

// A collider made a trigger after it entered the world lets bodies through and
// reports them; made solid again it stops them. The collider of a body leaves
// the body when it becomes a trigger and joins it again when it becomes solid.
TEST(Physics3DTest, ATriggerSwitchedInTheWorldTakesEffect) {
  TestApp t;
  t.loadBuilt("Switch", [](Scene& s) {
    box(s, "Wall", {0, 0, 0}, {1, 4, 4});
    ball(s, "Ball", {-3, 0, 0});
    ball(s, "Faller", {10, 5, 0}, 0.25f, true);
  });
  Counter& wall = counter(t, "/Wall");
  RigidBody3D& b = body(t, "/Ball");
  auto throwAtTheWall = [&] {
    b.teleport({-3, 0, 0});
    b.setVelocity({10, 0, 0});
    step(60);
  };
  BoxCollider3D& wallShape = *t.find("/Wall")->get<BoxCollider3D>();
  wallShape.setTrigger(true);
  throwAtTheWall();
  EXPECT_GT(b.position().x, 2.0f) << "a trigger stops nothing";
  EXPECT_EQ(wall.triggers, 1);
  EXPECT_EQ(wall.collisions, 0);
  wallShape.setTrigger(false);
  throwAtTheWall();
  EXPECT_LT(b.position().x, 0.0f) << "solid again, the wall stops the ball";
  EXPECT_GE(wall.collisions, 1);
  EXPECT_EQ(wall.triggers, 1);

  SphereCollider3D& fallerShape = *t.find("/Faller")->get<SphereCollider3D>();
  const float startY = body(t, "/Faller").position().y;
  fallerShape.setTrigger(true);
  EXPECT_TRUE(Log::claim("RigidBody3D on \"/Faller\" has no collider"));
  EXPECT_EQ(Physics3D::world().bodyCount(), 1) << "a body whose only collider is a trigger leaves the world";
  fallerShape.setTrigger(false);
  EXPECT_EQ(Physics3D::world().bodyCount(), 2);
  step(25);
  EXPECT_LT(body(t, "/Faller").position().y, startY - 0.5f) << "back in the world, it falls";
}

// Sizes, offsets and body types changed in the world are used from the next step on.
TEST(Physics3DTest, ShapesAndBodyTypesChangedInTheWorldTakeEffect) {
  TestApp t;
  t.loadBuilt("Change", [](Scene& s) {
    box(s, "Floor", {0, -1, 0}, {10, 1, 10});
    ball(s, "Ball", {0, 1, 0}, 0.25f, true);
    box(s, "Area", {20, 0, 0}, {1, 1, 1}, true);
    ball(s, "Visitor", {0, 5, 0});
    ball(s, "Faller", {30, 5, 0}, 0.25f, true);
  });
  t.seconds(2);
  RigidBody3D& b = body(t, "/Ball");
  EXPECT_NEAR(b.position().y, -0.25f, 0.03f);
  t.find("/Ball")->get<SphereCollider3D>()->setRadius(0.5f);
  t.seconds(1);
  EXPECT_NEAR(b.position().y, 0.0f, 0.03f) << "the larger ball rests higher";

  auto& area = *t.find("/Area")->get<BoxCollider3D>();
  area.setOffset({-20, 5, 0});
  step(2);
  EXPECT_EQ(counter(t, "/Area").triggers, 1) << "the moved area reaches the visitor";
  area.setSize({2, 2, 2});
  step(2);
  EXPECT_EQ(counter(t, "/Area").triggers, 1) << "a visitor still inside a resized area has not entered again";

  RigidBody3D& faller = body(t, "/Faller");
  faller.setBodyType(BodyType3D::Static);
  const float heldAt = faller.position().y;
  t.seconds(1);
  EXPECT_FLOAT_EQ(faller.position().y, heldAt) << "a static body stays where it is";
  faller.setBodyType(BodyType3D::Dynamic);
  t.seconds(0.5);
  EXPECT_LT(faller.position().y, heldAt - 0.5f) << "dynamic again, it falls";
}

// Every setting of a body, and a collider's surface, takes effect when set on
// a body already in the world, as in 2D: each case changes one setting of a
// body that has stepped, then watches the body do what that setting means.
TEST(Physics3DTest, EverySettingChangedOnABodyInTheWorldTakesEffect) {
  struct Case {
    const char* setting;
    std::function<void(Scene&)> build;  // "/Body" and whatever it meets
    std::function<void(TestApp&, RigidBody3D&)> changeAndCheck;
  };
  auto floor = [](Scene& s) { box(s, "Floor", {0, -0.5f, 0}, {40, 1, 40}); };
  const Case cases[] = {
      {"gravityScale",
       [](Scene& s) {
         ball(s, "Body", {0, 50, 0}, 0.25f, true);
       },
       [](TestApp& t, RigidBody3D& b) {
         b.setGravityScale(0.0f);
         const float vy = b.velocity().y;
         t.seconds(0.5);
         EXPECT_NEAR(b.velocity().y, vy, 0.01f) << "floats at 0";
         b.setGravityScale(2.0f);
         t.seconds(0.5);
         EXPECT_NEAR(b.velocity().y, vy - 9.81f, 0.3f) << "falls twice as fast at 2";
       }},
      {"linearDamping",
       [](Scene& s) {
         ball(s, "Body", {0, 0, 0});
       },
       [](TestApp& t, RigidBody3D& b) {
         b.setVelocity({2, 0, 0});
         b.setLinearDamping(1.0f);
         t.seconds(1);
         EXPECT_NEAR(b.velocity().x, 2.0f * std::exp(-1.0f), 0.03f);
       }},
      {"angularDamping",
       [](Scene& s) {
         ball(s, "Body", {0, 0, 0});
       },
       [](TestApp& t, RigidBody3D& b) {
         b.setAngularVelocity({0, 4, 0});
         b.setAngularDamping(1.0f);
         t.seconds(1);
         EXPECT_NEAR(b.angularVelocity().y, 4.0f * std::exp(-1.0f), 0.06f);
       }},
      {"mass",
       [](Scene& s) {
         ball(s, "Body", {0, 0, 0});
       },
       [](TestApp&, RigidBody3D& b) {
         b.setMass(4.0f);
         b.addForce({8, 0, 0}, ForceMode3D::Impulse);
         EXPECT_NEAR(b.velocity().x, 2.0f, 1e-4f) << "an impulse moves four kilograms a quarter as fast";
       }},
      {"bounciness",
       [&](Scene& s) {
         floor(s);
         ball(s, "Body", {0, 1, 0}, 0.25f, true);
       },
       [](TestApp& t, RigidBody3D& b) {
         t.find("/Body")->get<SphereCollider3D>()->setBounciness(1.0f);
         t.find("/Floor")->get<BoxCollider3D>()->setBounciness(1.0f);
         float highest = 0.0f;
         bool landed = false;
         for (int i = 0; i < 100; ++i) {
           step();
           landed = landed || b.position().y < 0.3f;
           if (landed) highest = std::max(highest, b.position().y);
         }
         EXPECT_GT(highest, 0.7f) << "it bounces back up";
       }},
      {"friction",
       [&](Scene& s) {
         floor(s);
         SceneObject& o = s.create("Body");
         o.transform().setLocalPosition({0, 0.25f, 0});
         o.add<BoxCollider3D>().setSize(glm::vec3(0.5f));
         o.add<RigidBody3D>().setAngularDamping(0.0f);
       },
       [](TestApp& t, RigidBody3D& b) {
         t.find("/Body")->get<BoxCollider3D>()->setFriction(0.0f);  // Bullet multiplies the two sides'
         b.setVelocity({3, 0, 0});
         t.seconds(0.5);
         EXPECT_GT(b.velocity().x, 2.9f) << "it slides as on ice";
       }},
      {"continuousCollision",
       [](Scene& s) {
         box(s, "Wall", {0, 0, 0}, {4, 4, 0.05f});
         ball(s, "Body", {0, 0, -3}, 0.1f);
       },
       [](TestApp&, RigidBody3D& b) {
         b.setContinuousCollision(true);
         b.setVelocity({0, 0, 400});
         step(10);
         EXPECT_LT(b.position().z, 0.0f) << "the swept ball stops at the wall";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    TestApp t;
    t.loadBuilt("Settings", c.build);
    t.seconds(0.2);
    RigidBody3D& b = body(t, "/Body");
    ASSERT_TRUE(b.inWorld());
    c.changeAndCheck(t, b);
  }
}
