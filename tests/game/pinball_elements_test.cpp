// The children's table's elements, on the real table: bumpers (impulse over
// push, the quarter-second restore of each contact), the kick zone, the
// piano and its bonus, the stars and their switch, the helping kicker, the
// hole that holds the ball for its whole second, the kick that wakes a
// resting ball, and counters that start again with each game.

#include <gtest/gtest.h>

#include "game/shared/game_helper.h"
#include "game/pinball/black_hole.h"
#include "game/pinball/game4_kids_pinball_scene.h"
#include "game/pinball/generic_component.h"
#include "game/pinball/kids/ajuda_inicial_kids.h"
#include "game/pinball/kids/piano.h"
#include "game/pinball/out.h"
#include "game/pinball/space/active_star.h"
#include "game/pinball/space/star.h"
#include "game/pinball/table_lights.h"
#include "game/pinball/zone_impulse.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using namespace game;
using testing_support::TestApp;

namespace {

// Checks the table's elements on the scene that the game itself builds. Most tests call an
// element's collision or trigger handler directly with the ball's own parts, so nothing has to be
// aimed; the kick zone and the hole instead get a ball placed inside them and run frames until
// they react. Results are read from the shared score, the play log, the pop-ups and the objects'
// positions and colours. The score and the counters of keys and stars are static, so tests set the
// score to zero before counting. The mass turns an impulse into the expected speed: impulse
// divided by mass.
constexpr float kBallMass = 9.0f;

// A started table for one test. The run's settings are reset before and after, so a changed
// setting does not leak into the next test.
struct Table {
  TestApp t;
  // `beforeStart` may change the table between its building and its first frame.
  explicit Table(const std::function<void(TestApp&)>& beforeStart = {}) {
    GameHelper::resetForNewRun();
    // Set after the reset, which could otherwise undo it, and before the table is built, so play
    // starts without the help.
    GameHelper::SHOW_HELP = false;
    installServices();
    t.loadBuilt("Game4_KidsPinball", buildGame4KidsPinball);
    // Runs before the first frame, so that the elements start with whatever the test has changed.
    if (beforeStart) beforeStart(t);
    t.frames(2);
  }
  ~Table() { GameHelper::resetForNewRun(); }

  SceneObject& ballObject() { return *t.find("/Ball"); }
  RigidBody3D& ball() { return *ballObject().get<RigidBody3D>(); }
  // Says only who hit: the ball's object, body and collider. The last three fields stay at their
  // defaults, so this suits handlers that need no more than that.
  Collision3D hitByBall() { return {&ballObject(), &ball(), ballObject().get<Collider3D>(), {}, {}, {}}; }
  Collider3D& ballCollider() { return *ballObject().get<Collider3D>(); }
  Piano& key(int i) { return *t.find("/Piano/Key" + std::to_string(i))->get<Piano>(); }
  // Pop-ups on the table now (the template aside), and the last one's text.
  int popups(std::string* lastText = nullptr) {
    // Each match overwrites the text, so the last active pop-up in child order wins; with none on
    // the table the caller's string is left as it was.
    int n = 0;
    for (const auto& o : world().scene().top().children()) {
      if (o->name() != "PointsPopup" || !o->activeSelf()) continue;
      ++n;
      if (lastText) *lastText = o->get<Text3D>()->text();
    }
    return n;
  }
  int plays(const std::string& clip) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& p : playLog()) n += p.clip == clip;
    return n;
  }
  // The ball hovering above the glass, still, where nothing touches it.
  void ballAside(glm::vec3 at = {-2.0f, 3.0f, -3.0f}) {
    ball().teleport(at);
    // Moving the ball is not enough: its old speed has to go too, or it would drift away and spoil
    // the speeds measured later.
    ball().stop();
  }
};

}  // namespace

TEST(PinballElementsTest, ABumperWithBothImpulseAndPushGivesOnlyTheImpulse) {
  Table table;
  auto& bumper = *table.t.find("/Bumper0")->get<GenericComponent>();
  bumper.DIRECTIONAL_IMPULSE = true;
  bumper.forceX = 90.0f;
  bumper.forceZ = 0.0f;
  // The push has to be on already, or the test would not show that the impulse takes its place.
  ASSERT_TRUE(bumper.DIRECTIONAL_FORCE);
  // The ball stands off along y and z but not x, so a push away from the bumper would show in z
  // while the impulse shows in x.
  table.ballAside(table.t.find("/Bumper0")->transform().position() + glm::vec3(0, 2.5f, -2.0f));
  bumper.onCollisionEnter3D(table.hitByBall());
  // Exactly one physics step, so gravity adds a single known amount to the speed.
  Physics3D::world().step(Time::fixedDelta());
  const glm::vec3 v = table.ball().velocity();
  // The impulse of 90 on a mass of 9 gives a speed of 10.
  EXPECT_NEAR(v.x, 90.0f / kBallMass, 0.01f);
  EXPECT_NEAR(v.z, -10.0f * Time::fixedDelta(), 1e-3f) << "no push away from the bumper, only gravity";
}

TEST(PinballElementsTest, EachBumperContactRestoresItsSwellAndColourAQuarterSecondLater) {
  Table table;
  auto& bumper = *table.t.find("/Bumper1")->get<GenericComponent>();
  SceneObject& shape = *table.t.find("/Bumper1/Shape");
  MeshRenderer3D& cap = *table.t.find("/Bumper1/Shape/Cap")->get<MeshRenderer3D>();
  // Taken before the first hit, since the hit turns the cap white.
  const Color rest = cap.color();
  table.ballAside();
  const int score = Out::PINBALL_POINTS;
  bumper.onCollisionEnter3D(table.hitByBall());
  EXPECT_EQ(cap.color(), kWhite);
  EXPECT_EQ(shape.transform().localScale(), glm::vec3(1.25f, 1.1f, 1.25f));
  EXPECT_EQ(Out::PINBALL_POINTS, score + 50);
  std::string shown;
  table.t.frames(1);
  EXPECT_EQ(table.popups(&shown), 1);
  EXPECT_EQ(shown, "+50");
  // The second hit comes while the first is still showing. The first one's restore falls due at
  // 0.25 s and is not put off by it, so the bumper is at rest at the check after 0.27 s, although
  // the second hit's own quarter second is still running.
  table.t.seconds(0.15);
  bumper.onCollisionEnter3D(table.hitByBall());  // a second contact
  table.t.seconds(0.12);                         // 0.27 s after the first
  EXPECT_EQ(cap.color(), rest) << "the first contact's own restore";
  EXPECT_EQ(shape.transform().localScale(), glm::vec3(1.0f));
  // Other contacts' hits are not the ball's.
  SceneObject& other = *table.t.find("/Glass");
  // The glass has no body to give, so the handler is also called with a null one; the cap keeps
  // its colour.
  bumper.onCollisionEnter3D({&other, nullptr, other.get<Collider3D>(), {}, {}, {}});
  EXPECT_EQ(cap.color(), rest);
}

TEST(PinballElementsTest, AKickZoneCatchesTheBallOnItsCentreAndFiresIt) {
  Table table;
  auto& zone = *table.t.find("/ZoneImpulse")->get<ZoneImpulse>();
  const glm::vec3 centre = table.t.find("/ZoneImpulse")->transform().position();
  Out::PINBALL_POINTS = 0;
  // Rolling in from the side, fast.
  table.ball().teleport(centre + glm::vec3(0.3f, 0, 0.2f));
  // This sideways speed would tilt the shot if the zone added its impulse to it, which the
  // direction check below would catch.
  table.ball().setVelocity({3, 0, -5});
  while (table.plays("zone") == 0) table.t.frames(1);
  const glm::vec3 v = table.ball().velocity();
  // The dot product of two unit vectors is the cosine of the angle between them, so a value near 1
  // means the same direction, whatever the speed.
  EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(glm::vec3(9.0f, 0, 130.0f))), 1.0f, 1e-3f)
      << "stopped, then fired in the zone's direction alone";
  // The impulse is about 130.3 long, which over a mass of 9 gives a speed of about 14.5; the
  // tolerance leaves room for what else acts on the ball within the frame.
  EXPECT_NEAR(glm::length(v), glm::length(glm::vec3(9.0f, 0, 130.0f)) / kBallMass, 0.5f);
  EXPECT_EQ(Out::PINBALL_POINTS, 10);
  table.t.frames(1);
  EXPECT_EQ(table.popups(), 1);
  // Lets the first pop-up go, so that the count of 0 below speaks for the second shot alone.
  table.t.seconds(1.2);
  zone.points = 0;
  table.ball().teleport(centre + glm::vec3(0.3f, 0, 0.2f));
  table.ball().stop();
  while (table.plays("zone") == 1) table.t.frames(1);
  table.t.frames(1);
  EXPECT_EQ(table.popups(), 0) << "no pop-up for no points";
  EXPECT_EQ(Out::PINBALL_POINTS, 10);
}

TEST(PinballElementsTest, APianoKeyHitTwiceCountsOnceAndScoresTwice) {
  Table table;
  Out::PINBALL_POINTS = 0;
  Piano& key = table.key(2);
  SceneObject& keyObject = key.object();
  // The resting place is noted before the hits: two hits must lower the key by one kPressed, not
  // two.
  const glm::vec3 up = keyObject.transform().localPosition();
  key.onCollisionEnter3D(table.hitByBall());
  key.onCollisionEnter3D(table.hitByBall());
  // The count goes by keys and the score by hits: one key down, but 2 x 25 = 50 points.
  EXPECT_EQ(Piano::numTeclasCollision, 1);
  EXPECT_EQ(Out::PINBALL_POINTS, 50);
  EXPECT_TRUE(key.TOCADA);
  EXPECT_EQ(keyObject.transform().localPosition(), up + Piano::kPressed);
  EXPECT_LT(keyObject.transform().position().y + 0.275f, 0.06f) << "pressed flat into the table";
  EXPECT_EQ(table.plays("note_e"), 2) << "every hit sounds";
  EXPECT_TRUE(key.anim->enabled()) << "lit";
  Transform& note = key.sprite->transform();
  table.t.seconds(0.25);
  EXPECT_GT(note.localScale().x, 1.2f) << "the lit key's note pulses";
  // With the 0.25 s above this makes 3.1 s since the hits, by when the light has to be out.
  table.t.seconds(2.85);
  EXPECT_FALSE(key.anim->enabled());
  EXPECT_EQ(key.sprite->color(), kWhite);
  EXPECT_NEAR(note.localScale().x, 1.0f, 0.03f) << "at its own size when the light stops";
}

TEST(PinballElementsTest, SixKeysPlayTheTuneAndThreeSecondsLaterTheBonusShowsAndEveryKeyComesUp) {
  Table table;
  Out::PINBALL_POINTS = 0;
  // Noted before any key lights up, to compare with once the keys are released.
  const Color noteColour = table.key(0).sprite->color();
  for (int i = 0; i < 6; ++i) table.key(i).onCollisionEnter3D(table.hitByBall());
  EXPECT_EQ(table.plays("tune"), 1) << "at once, with the sixth key";
  // The count goes back to 0 at once with the sixth key, while the keys themselves stay down until
  // the bonus shows.
  EXPECT_EQ(Piano::numTeclasCollision, 0);
  EXPECT_EQ(Out::PINBALL_POINTS, 6 * 25);
  table.t.seconds(2.9);
  EXPECT_TRUE(table.key(5).TOCADA);
  std::string shown;
  // From 2.9 s to 3.1 s after the last key, so the two checks stand on either side of the three
  // seconds.
  table.t.seconds(0.2);
  table.popups(&shown);
  EXPECT_EQ(shown, "+25000");
  EXPECT_EQ(Out::PINBALL_POINTS, 6 * 25) << "the bonus is shown, not scored";
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(table.key(i).TOCADA) << i;
    EXPECT_EQ(table.key(i).sprite->color(), noteColour) << i;
  }
  // The set starts again from nothing.
  table.key(0).onCollisionEnter3D(table.hitByBall());
  EXPECT_EQ(Piano::numTeclasCollision, 1);
}

TEST(PinballElementsTest, AKeySetThatDoesNotMatchItsCountSaysSoOnceAndCompletesWithItsOwnKeys) {
  Table table([](TestApp& t) {
    // The scene's set loses its last key before the table starts.
    for (int i = 0; i < 6; ++i) t.find("/Piano/Key" + std::to_string(i))->get<Piano>()->arrayTecles.pop_back();
  });
  EXPECT_TRUE(Log::claim("TOTAL_TECLAS is 6 but the set holds 5 keys"));
  // Only the five keys still listed are hit; the fifth completes the set, although the total says
  // 6.
  for (int i = 0; i < 5; ++i) table.key(i).onCollisionEnter3D(table.hitByBall());
  EXPECT_EQ(table.plays("tune"), 1);
}

TEST(PinballElementsTest, TheSixthStarHidesTheGroupAndTheSwitchBringsAllSixBack) {
  Table table;
  SceneObject& group = *table.t.find("/Stars");
  auto& pad = *table.t.find("/ActiveStar")->get<ActiveStar>();
  EXPECT_FALSE(group.activeSelf()) << "the stars wait for the switch";
  Out::PINBALL_POINTS = 0;
  const glm::vec3 padAt = pad.object().transform().position();
  pad.onTriggerEnter3D(table.ballCollider());
  EXPECT_TRUE(group.activeSelf());
  EXPECT_EQ(pad.object().transform().position(), padAt - glm::vec3(0, 1, 0)) << "pressed";
  EXPECT_EQ(Out::PINBALL_POINTS, 125);
  // Just past the second that the pad stays down.
  table.t.seconds(1.05);
  EXPECT_EQ(pad.object().transform().position(), padAt) << "back up a second later";
  for (int i = 0; i < 6; ++i) {
    SceneObject& star = *group.child(static_cast<size_t>(i));
    ASSERT_TRUE(star.activeSelf());
    star.get<Star>()->onTriggerEnter3D(table.ballCollider());
    EXPECT_FALSE(star.activeSelf());
    table.t.frames(1);
  }
  EXPECT_FALSE(group.activeSelf()) << "the sixth star hides the group";
  EXPECT_EQ(Star::numStarsCollision, 0);
  // The switch gives 125 and each star 1000, so the sum is 6125.
  EXPECT_EQ(Out::PINBALL_POINTS, 125 + 6 * 1000);
  EXPECT_TRUE(table.t.find("/Canvas/Sparkles5")->activeSelf()) << "sparkles over the last star";
  pad.onTriggerEnter3D(table.ballCollider());
  EXPECT_TRUE(group.activeSelf());
  // Each star had switched itself off, so showing the group alone would leave it empty; the switch
  // has to turn on every star as well.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(group.child(static_cast<size_t>(i))->activeSelf()) << i;
}

TEST(PinballElementsTest, TheHelpingKickerKnocksTheBallBackAndIsGoneAMinuteLaterUntouched) {
  Table table;
  SceneObject& kicker = *table.t.find("/AjudaInicialKids");
  table.ballAside();
  kicker.get<AjudaInicialKids>()->onCollisionEnter3D(table.hitByBall());
  // The ball was still and no frame has run since the hit, so its whole speed comes from the kick.
  const glm::vec3 v = table.ball().velocity();
  // The kick up the table is fixed at 150 / 9, about 16.7, while the sideways part is only
  // bounded, at about 2.8 either way.
  EXPECT_NEAR(v.z, 150.0f / kBallMass, 1e-3f);
  EXPECT_LE(std::abs(v.x), 25.0f / kBallMass + 1e-3f);
  table.ballAside();
  // With the 0.6 s below, the checks fall at 59.5 s and 60.1 s, one on each side of the minute.
  table.t.seconds(59.5);
  EXPECT_TRUE(kicker.activeSelf());
  table.t.seconds(0.6);
  EXPECT_FALSE(kicker.activeSelf());
}

// The hole holds the ball still for the whole second (the slope would roll it
// out), then lets it out at its exit: standing still, or kicked.
TEST(PinballElementsTest, TheHoleHoldsTheBallForItsWholeSecondAndReleasesItAtItsExit) {
  Table table;
  auto& hole = *table.t.find("/BlackHole")->get<BlackHole>();
  const glm::vec3 exit = table.t.find("/BlackHoleExit")->transform().position();
  // Without the exit kick the ball is let out standing still, so its place can be checked closely
  // against the exit.
  hole.DIRECTIONAL_IMPULSE = false;
  Out::PINBALL_POINTS = 0;
  table.ball().teleport(table.t.find("/BlackHole")->transform().position() + glm::vec3(0.2f, 0, 0.1f));
  table.ball().stop();
  // The ball has at most ten frames to be caught; if it is not, the assertion after the loop ends
  // the test.
  int frames = 0;
  while (!hole.holding() && frames++ < 10) table.t.frames(1);
  ASSERT_TRUE(hole.holding());
  EXPECT_EQ(Out::PINBALL_POINTS, 500);
  EXPECT_TRUE(table.t.find("/BlackHole/Lights")->activeSelf());
  const glm::vec3 held = table.ball().position();
  // Three looks at 0.3 s each reach 0.9 s, still within the hold; the 0.12 s after them passes the
  // full second.
  for (double at : {0.3, 0.3, 0.3}) {
    table.t.seconds(at);
    EXPECT_NEAR(glm::length(table.ball().position() - held), 0.0f, 0.01f) << "held still";
  }
  table.t.seconds(0.12);
  EXPECT_FALSE(hole.holding());
  EXPECT_NEAR(glm::length(table.ball().position() - exit), 0.0f, 0.05f) << "out at the exit";
  EXPECT_EQ(table.plays("hole_out"), 1);

  // Again, with the exit kick.
  hole.DIRECTIONAL_IMPULSE = true;
  table.ball().teleport(table.t.find("/BlackHole")->transform().position());
  table.ball().stop();
  // The counter was used up by the first catch, so the second needs its ten frames anew.
  frames = 0;
  while (!hole.holding() && frames++ < 10) table.t.frames(1);
  ASSERT_TRUE(hole.holding());
  while (hole.holding()) table.t.frames(1);
  // Read in the frame of the release, before the table can change the speed much.
  EXPECT_NEAR(table.ball().velocity().x, hole.forceX / kBallMass, 0.6f) << "kicked on its way";
}

TEST(PinballElementsTest, ABallRestingFiveSecondsOutsideTheLaneGetsAGentleKick) {
  Table table;
  auto& wake = *table.ballObject().get<RestKick>();
  // The usual gravity also pulls along -z, down the slope, and would keep the ball from resting
  // here.
  Physics3D::setGravity({0, -4, 0});  // a flat table: the ball can rest anywhere
  table.ball().teleport({-1.0f, 0.3f, -1.0f});
  table.ball().stop();
  table.t.seconds(4.9);
  EXPECT_EQ(wake.kicks(), 0);
  table.t.seconds(0.2);
  EXPECT_EQ(wake.kicks(), 1);
  // Since the slope pulls toward -z, a positive z speed leads up the table.
  EXPECT_GT(table.ball().velocity().z, 1.0f) << "up the table";
  // Resting in the lane waits for the serve.
  table.ball().teleport({4.15f, 0.3f, -7.65f});
  table.ball().stop();
  // Longer than the five seconds that brought the kick outside the lane; the count runs on from
  // before, so staying at 1 means no new kick.
  table.t.seconds(6.0);
  EXPECT_EQ(wake.kicks(), 1);
}

TEST(PinballElementsTest, TheKeysAndStarsCountFromNothingInEveryGame) {
  {
    Table table;
    table.key(0).onCollisionEnter3D(table.hitByBall());
    // The stars are hidden until the switch is pressed, so it comes before the hit on the first
    // star.
    table.t.find("/ActiveStar")->get<ActiveStar>()->onTriggerEnter3D(table.ballCollider());
    table.t.frames(2);
    table.t.find("/Stars/Star0")->get<Star>()->onTriggerEnter3D(table.ballCollider());
    EXPECT_EQ(Piano::numTeclasCollision, 1);
    EXPECT_EQ(Star::numStarsCollision, 1);
    // Static counters outlive a scene, so the new table has to clear them itself. The old objects
    // are gone with the load, which is why the elements are looked up again below.
    world().loadNow("Game4_KidsPinball");  // what the result screen's continue does
    table.t.frames(2);
    EXPECT_EQ(Piano::numTeclasCollision, 0);
    table.t.find("/ActiveStar")->get<ActiveStar>()->onTriggerEnter3D(table.ballCollider());
    table.t.frames(2);
    // Read only after the switch has brought the group up, because the stars of the new table also
    // begin hidden.
    EXPECT_EQ(Star::numStarsCollision, 0);
  }
}
