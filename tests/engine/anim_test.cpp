// Animation players: states, events, loops, replays, default states, missing
// children, objects that go away mid-play, players that only decorate;
// finding objects by tag.

#include <gtest/gtest.h>

#include "engine/core/frame_pace.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Counts the messages an animation's events send to its object.
struct EventCounter : Behaviour {
  int ends = 0, halves = 0;
  std::vector<float> times;
  void awake() override {
    // The handlers are registered in awake, before any play, and their names must match the event
    // names in rise() letter for letter, or the counts stay at zero.
    on("End", [this](const Message&) {
      ++ends;
      times.push_back(Time::sinceSceneLoad());
    });
    on("Half", [this](const Message&) { ++halves; });
  }
};

// A 1-second rise of the child "Body" from y 0 to 1, with an event at the half and at the end.
AnimClip rise(bool loop = false) {
  // The last event sits exactly on the clip's length, the edge where a player could miss it or
  // fire it twice.
  return makeClip({.name = "Rise",
                   .length = 1.0f,
                   .loop = loop,
                   .tracks = {{"Body", AnimProperty::Position, {{0.0f, glm::vec3(0, 0, 0)}, {1.0f, glm::vec3(0, 1, 0)}}}},
                   .events = {{0.5f, "Half"}, {1.0f, "End"}}});
}

// Moves the same child the other way and has no events of its own, so any count seen after a
// switch to it must come from the state played before.
AnimClip sink() {
  return makeClip({.name = "Sink",
                   .length = 0.5f,
                   .tracks = {{"Body", AnimProperty::Position, {{0.0f, glm::vec3(0, 0, 0)}, {0.5f, glm::vec3(0, -1, 0)}}},
                              {"Body", AnimProperty::Active, {{0.0f, true}, {0.5f, false}}}}});
}

// Builds one "Mole" with a "Body" child and both clips as states, then keeps plain pointers into
// the scene. They don't follow destruction: once a test destroys the body and runs a frame, y()
// must not be called.
struct Fixture {
  TestApp t;
  Animator* anim = nullptr;
  EventCounter* events = nullptr;
  SceneObject* body = nullptr;

  // setUp runs inside the scene builder, before the components wake. That is what lets a test set
  // defaultState or realTime in time for the first enable.
  explicit Fixture(std::function<void(Animator&)> setUp = {}) {
    t.loadBuilt("Anim", [setUp](Scene& s) {
      SceneObject& o = s.create("Mole");
      o.createChild("Body");
      o.add<EventCounter>();
      auto& a = o.add<Animator>();
      a.addState(rise());
      a.addState(sink());
      if (setUp) setUp(a);
    });
    anim = t.find("/Mole")->get<Animator>();
    events = t.find("/Mole")->get<EventCounter>();
    body = t.find("/Mole/Body");
  }
  float y() const { return body->transform().localPosition().y; }
};

}  // namespace

TEST(AnimatorTest, PlaysFromItsStartPosesKeysAndFiresTheEndEventOnce) {
  Fixture f;
  f.anim->play("Rise");
  EXPECT_EQ(f.anim->currentState(), "Rise");
  EXPECT_FLOAT_EQ(f.y(), 0.0f);  // posed at its start at once
  // Frames are 1/60 s long, so 30 of them reach 0.5 s and y 0.5. The events are checked one frame
  // later, because the summed steps may land a hair short of the half.
  f.t.frames(30);
  EXPECT_NEAR(f.y(), 0.5f, 1e-4);
  f.t.frames(1);
  EXPECT_EQ(f.events->halves, 1);
  EXPECT_EQ(f.events->ends, 0);
  // 61 frames in total, just past the 1-second end.
  f.t.frames(30);
  EXPECT_FLOAT_EQ(f.y(), 1.0f);
  EXPECT_EQ(f.events->ends, 1);
  EXPECT_FALSE(f.anim->playing());
  EXPECT_EQ(f.anim->currentState(), "Rise");  // held at its end
  // Two more seconds show that an ended state neither fires again nor moves its object.
  f.t.frames(120);
  EXPECT_EQ(f.events->ends, 1);
  EXPECT_FLOAT_EQ(f.y(), 1.0f);
}

TEST(AnimatorTest, ReplayingFromTheStartWhilePlayingRestartsAndTheEndStillFiresOnce) {
  Fixture f;
  f.anim->play("Rise");
  // 50 frames are about 0.83 s: past the half, short of the end.
  f.t.frames(50);
  EXPECT_EQ(f.events->halves, 1);
  f.anim->play("Rise");  // again, mid-play
  EXPECT_FLOAT_EQ(f.y(), 0.0f);
  // 70 frames are about 1.17 s, enough for one full run from the restart. Halves come to 1 + 1 =
  // 2, but ends to 1, as the first run never got that far.
  f.t.frames(70);
  EXPECT_EQ(f.events->halves, 2);
  EXPECT_EQ(f.events->ends, 1);
  // "Rise" is still the current state here, so play() must not take an equal name as a reason to
  // do nothing.
  f.anim->play("Rise");  // and once it has ended
  f.t.frames(70);
  EXPECT_EQ(f.events->ends, 2);
}

TEST(AnimatorTest, ASwitchMidPlayDropsTheFirstStatesEventsAndPlaysTheSecond) {
  Fixture f;
  f.anim->play("Rise");
  // A third of a second, before the half event at 0.5 s.
  f.t.frames(20);
  f.anim->play("Sink");
  EXPECT_EQ(f.anim->currentState(), "Sink");
  // Had "Rise" run on, it would now be at 80 frames, about 1.33 s, and both of its events would
  // have fired.
  f.t.frames(60);
  EXPECT_EQ(f.events->halves, 0);
  EXPECT_EQ(f.events->ends, 0);
  EXPECT_FLOAT_EQ(f.y(), -1.0f);
  EXPECT_FALSE(f.body->activeSelf());  // the active track stepped at the end
}

TEST(AnimatorTest, ALoopingStateGoesRoundFiringItsEventsOncePerTurn) {
  // The clip is registered under a name other than its own, which leaves the fixture's non-looping
  // "Rise" as it was.
  Fixture f([](Animator& a) { a.addState("Loop", rise(true)); });
  f.anim->play("Loop");
  // 195 frames are 3.25 s: halves at 0.5, 1.5 and 2.5, ends at 1, 2 and 3, and y a quarter of the
  // way up. Time left over when a turn ends must carry into the next, or y would lag.
  f.t.frames(60 * 3 + 15);  // three turns and a quarter
  EXPECT_EQ(f.events->ends, 3);
  EXPECT_EQ(f.events->halves, 3);
  EXPECT_TRUE(f.anim->isPlaying("Loop"));
  EXPECT_NEAR(f.y(), 0.25f, 1e-3);
}

TEST(AnimatorTest, TheDefaultStatePlaysEachTimeThePlayerIsSwitchedOnAndNextFollowsTheEnd) {
  Fixture f([](Animator& a) {
    // The third argument names the state that follows when this one ends.
    a.addState("RiseThenSink", rise(), "Sink");
    a.defaultState = "RiseThenSink";
  });
  EXPECT_EQ(f.anim->currentState(), "RiseThenSink");
  // 62 frames are about 1.03 s: the rise is over and the half-second "Sink" has just begun.
  f.t.frames(62);
  EXPECT_EQ(f.anim->currentState(), "Sink");
  f.anim->setEnabled(false);
  EXPECT_FALSE(f.anim->playing());
  // Switching on starts the default state from its beginning; it does not resume the "Sink" that
  // was cut off.
  f.anim->setEnabled(true);
  EXPECT_EQ(f.anim->currentState(), "RiseThenSink");
  EXPECT_FLOAT_EQ(f.y(), 0.0f);
}

TEST(AnimatorTest, RealTimeIgnoresTheTimeScale) {
  Fixture f([](Animator& a) { a.realTime = true; });
  // At scale 0 game time stands still, so the end event can come only from unscaled time.
  Time::setScale(0.0f);
  f.anim->play("Rise");
  f.t.frames(61);
  EXPECT_EQ(f.events->ends, 1);
  Time::setScale(1.0f);
}

TEST(AnimatorTest, AClipOnADestroyedObjectStopsQuietlyAndADestroyedChildIsSkipped) {
  Fixture f;
  f.anim->play("Rise");
  f.t.frames(10);
  destroy(f.body);
  f.t.frames(60);  // the track's object is gone: the rest of the clip still plays
  EXPECT_EQ(f.events->ends, 1);

  // A Ref reads null once its object is destroyed, while the plain pointer in the fixture would
  // dangle.
  Ref<Animator> held(f.anim);
  f.anim->play("Rise");  // the child is missing now: one line, and the events still come
  EXPECT_TRUE(Log::claim("no child \"Body\""));
  f.t.frames(10);
  // Destroyed a sixth of a second into the clip, so the frames that follow would reach the dead
  // player if it were still being advanced.
  destroy(f.t.find("/Mole"));
  f.t.frames(60);
  EXPECT_FALSE(held);
}

TEST(AnimatorTest, MissingStatesChildrenAndPropertiesCostOneLineEach) {
  Fixture f([](Animator& a) {
    // Two different failures in one clip: a child that does not exist, and a child that exists but
    // has no component with a fill.
    a.addState(makeClip(
        {.name = "Bad",
         .length = 0.5f,
         .tracks = {{"Nobody", AnimProperty::Scale, {{0.0f, glm::vec3(1)}}}, {"Body", AnimProperty::Fill, {{0.0f, 0.5f}}}}}));
  });
  Log::clearCaptured();
  f.anim->play("Bad");
  // The second play must add no lines, which keeps the total at three: the child, the fill and the
  // missing state.
  f.anim->play("Bad");
  f.anim->play("Missing");
  f.t.frames(40);
  int lines = 0;
  for (const LogLine& l : Log::captured()) lines += l.level == LogLevel::Error ? 1 : 0;
  EXPECT_EQ(lines, 3);
  EXPECT_TRUE(Log::claim("no child \"Nobody\""));
  EXPECT_TRUE(Log::claim("has no fill"));
  EXPECT_TRUE(Log::claim("no state \"Missing\""));
}

TEST(AnimatorTest, ColourAlphaFillAndSpriteTracksDriveTheirComponents) {
  TestApp t;
  t.loadBuilt("Looks", [](Scene& s) {
    SceneObject& o = s.create("Sign");
    o.add<RectTransform>();
    o.add<Image>().setFilled(FillMethod::Horizontal);
    o.createChild("Star").add<SpriteRenderer>();
    // An empty track path means the player's own object; the others name a child.
    o.add<Animator>().addState(
        makeClip({.name = "Glow",
                  .length = 1.0f,
                  .tracks = {{"", AnimProperty::Fill, {{0.0f, 0.0f, Ease::CubicIn}, {1.0f, 1.0f}}},
                             {"", AnimProperty::Alpha, {{0.0f, 1.0f}, {1.0f, 0.0f}}},
                             {"Star", AnimProperty::Color, {{0.0f, glm::vec4(1, 0, 0, 1)}, {1.0f, glm::vec4(0, 0, 1, 1)}}},
                             {"Star", AnimProperty::Rotation, {{0.0f, glm::vec3(0)}, {1.0f, glm::vec3(0, 0, 90)}}}}}));
  });
  SceneObject* sign = t.find("/Sign");
  sign->get<Animator>()->play("Glow");
  t.frames(30);
  // The ease belongs to the key that opens the segment: 0.5 cubed is 0.125, where a linear track
  // would give 0.5.
  EXPECT_NEAR(sign->get<Image>()->fillAmount(), 0.125f, 1e-3);  // cubic in at the half
  EXPECT_NEAR(sign->get<Image>()->color().a, 0.5f, 1e-3);
  const Color star = t.find("/Sign/Star")->get<SpriteRenderer>()->color();
  EXPECT_NEAR(star.r, 0.5f, 1e-3);
  EXPECT_NEAR(star.b, 0.5f, 1e-3);
  EXPECT_NEAR(t.find("/Sign/Star")->transform().localAngleZ(), 45.0f, 1e-2);
}

TEST(TagsTest, FindsActiveTaggedObjectsInTreeOrder) {
  TestApp t;
  t.loadBuilt("Tags", [](Scene& s) {
    s.create("A").setTag("Player");
    SceneObject& b = s.create("B");
    b.createChild("B1").setTag("Player");
    SceneObject& off = s.create("Off");
    off.setTag("Player");
    // Tagged but inactive, so two of the three tagged objects are found.
    off.setActive(false);
  });
  ASSERT_NE(findWithTag("Player"), nullptr);
  EXPECT_EQ(findWithTag("Player")->name(), "A");
  EXPECT_EQ(findAllWithTag("Player").size(), 2u);
  EXPECT_EQ(findWithTag("Music"), nullptr);
}

TEST(AnimatorTest, AStatePlayedDuringAFrameShowsItsStartThatFrameAndAdvancesFromTheNext) {
  struct Starter : Behaviour {
    void update() override {
      // Plays from within a frame's update. If the clip also advanced in that same frame, y would
      // already be 1/60 when the test expects 0.
      if (Time::frameCount() == 3) get<Animator>()->play("Rise");
    }
  };
  Fixture f([](Animator& a) { a.object().add<Starter>(); });
  f.t.frames(3);
  EXPECT_EQ(f.anim->currentState(), "Rise");
  EXPECT_FLOAT_EQ(f.y(), 0.0f);
  f.t.frames(1);
  EXPECT_NEAR(f.y(), 1.0f / 60.0f, 1e-5);
}

TEST(AnimatorTest, APlayerMarkedAsDecorationAsksForTheDecorationPaceOnlyWhilePlaying) {
  Fixture f([](Animator& a) { a.addState("Loop", rise(true)); });
  f.anim->play("Loop");
  // Taking also clears, so requests made before this point can't colour the first check.
  FramePace::takeDecorationOnly();
  // Called by hand rather than through a frame, so the answer depends on this player alone.
  f.anim->lateUpdate();
  EXPECT_FALSE(FramePace::takeDecorationOnly());  // not marked
  f.anim->decoration = true;
  f.anim->lateUpdate();
  EXPECT_TRUE(FramePace::takeDecorationOnly());
  // Still marked as decoration, but with nothing playing there is nothing to ask for.
  f.anim->stop();
  f.anim->lateUpdate();
  EXPECT_FALSE(FramePace::takeDecorationOnly());
}
