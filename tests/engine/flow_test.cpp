// Timed sequences and tweens.

#include <gtest/gtest.h>

#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Scripted object whose sequences append to steps as they pass each wait. Sequences run on the
// same Runner share that list, so its contents show both what ran and how concurrent ones
// interleaved.
struct Runner : Behaviour {
  std::vector<std::string> steps;
  Sequence wait(float t) {
    steps.push_back("begin");
    co_await seconds(t);
    steps.push_back("after " + std::to_string(static_cast<int>(t * 1000)) + "ms");
  }
  Sequence realWait(float t) {
    co_await realSeconds(t);
    steps.push_back("real");
  }
  Sequence frameByFrame() {
    co_await nextFrame();
    steps.push_back("frame " + std::to_string(Time::frameCount()));
    co_await endOfFrame();
    steps.push_back("end of frame " + std::to_string(Time::frameCount()));
  }
  Sequence inner() {
    co_await seconds(0.5f);
    steps.push_back("inner done");
  }
  Sequence outer() {
    co_await inner();
    steps.push_back("outer done");
  }
  // Slide, then speak, then open the next card: in order, in one place.
  float x = 0;
  Sequence present() {
    // Passing this as the tween's last argument ties it to the Runner the two lambdas write to. x
    // keeps the last value it was given, so a tween cut short leaves it below 100.
    co_await tweens().start(
        "Slide", 0.0f, 100.0f, 0.5f, Ease::CubicOut, [this](float v) { x = v; }, [this] { steps.push_back("slide ended"); },
        this);
    steps.push_back("speak at " + std::to_string(static_cast<int>(x)) + " in frame " + std::to_string(Time::frameCount()));
    co_await seconds(0.25f);
    steps.push_back("next card");
  }
};

// The scene loaded into t holds the Runner, so the reference is good only while t lives and the
// object has not been destroyed.
Runner& makeRunner(TestApp& t) {
  t.loadBuilt("Runner", [](Scene& s) { s.create("R").add<Runner>(); });
  return *t.find("/R")->get<Runner>();
}

}  // namespace

TEST(SequenceTest, RunsAtOnceToTheFirstWaitThenResumesAfterScaledTime) {
  TestApp t;
  Runner& r = makeRunner(t);
  r.run(r.wait(1.0f));
  EXPECT_EQ(r.steps, (std::vector<std::string>{"begin"}));
  // A frame advances time by 1/60 s: 59 frames fall just short of the one-second wait, and the
  // next completes it.
  t.frames(59);
  EXPECT_EQ(r.steps.size(), 1u);
  t.frames(1);
  EXPECT_EQ(r.steps.back(), "after 1000ms");
}

TEST(SequenceTest, SecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  TestApp t;
  Runner& r = makeRunner(t);
  Time::setScale(0.5f);
  r.run(r.wait(1.0f));
  r.run(r.realWait(1.0f));
  // At half speed 60 frames are one real second but only 0.5 s of scaled time, so the scaled wait
  // needs 60 more.
  t.frames(60);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"begin", "real"}));
  t.frames(60);
  EXPECT_EQ(r.steps.back(), "after 1000ms");
  Time::setScale(1.0f);
}

TEST(SequenceTest, NextFrameAndEndOfFrame) {
  TestApp t;
  Runner& r = makeRunner(t);
  const uint64_t f = Time::frameCount();
  r.run(r.frameByFrame());
  t.frames(1);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"frame " + std::to_string(f + 1), "end of frame " + std::to_string(f + 1)}));
}

TEST(SequenceTest, AwaitingASequenceRunsItFirst) {
  TestApp t;
  Runner& r = makeRunner(t);
  r.run(r.outer());
  // The inner 0.5 s wait ends on frame 30, and the outer sequence must carry on within that same
  // frame.
  t.frames(30);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"inner done", "outer done"}));
}

TEST(SequenceTest, StoppedByNameOnlyThatOne) {
  TestApp t;
  Runner& r = makeRunner(t);
  // Both push "begin" inside run(). "b" is due after 15 frames and "a" would be after 30, so 60
  // frames would show "a" if it had survived.
  r.run("a", r.wait(0.5f));
  r.run("b", r.wait(0.25f));
  EXPECT_TRUE(r.isRunning("a"));
  r.stop("a");
  EXPECT_FALSE(r.isRunning("a"));
  t.frames(60);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"begin", "begin", "after 250ms"}));
}

TEST(SequenceTest, StopWithTheirOwnerSwitchedOffOrDestroyed) {
  TestApp t;
  Runner& r = makeRunner(t);
  r.run(r.wait(0.5f));
  // Switching off ends the sequence for good: switching on again does not resume it, though the
  // frames run are twice its wait.
  r.object().setActive(false);
  r.object().setActive(true);
  t.frames(60);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"begin"}));

  r.run(r.wait(0.5f));
  EXPECT_EQ(sequences().count(), 1u);
  destroy(&r.object());
  t.frames(1);
  EXPECT_EQ(sequences().count(), 0u);
}

TEST(SequenceTest, ASequenceMaySwitchOffItsOwnObject) {
  struct SelfStopper : Behaviour {
    int after = 0;
    Sequence go() {
      co_await nextFrame();
      object().setActive(false);
      ++after;  // runs: the frame is destroyed only once it suspends
      co_await nextFrame();
      ++after;
    }
  };
  TestApp t;
  t.loadBuilt("Self", [](Scene& s) { s.create("S").add<SelfStopper>(); });
  auto* s = t.find("/S")->get<SelfStopper>();
  s->run(s->go());
  t.frames(5);
  // The second increment lies beyond a wait that is never resumed, so the count stays at 1.
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(sequences().count(), 0u);
}

TEST(SequenceTest, RefusedOnASwitchedOffObject) {
  TestApp t;
  Runner& r = makeRunner(t);
  r.object().setActive(false);
  // Calling wait() only makes the sequence; its body starts in run(). A refused one therefore
  // leaves not even "begin".
  r.run(r.wait(0.1f));
  EXPECT_TRUE(r.steps.empty());
  EXPECT_TRUE(Log::claim("not started: object \"R\" is switched off"));
}

TEST(TweenTest, EasesFromStartToEndAndCallsTheEndOnce) {
  TestApp t;
  t.loadBuilt("Tw", [](Scene& s) { s.create("P"); });
  std::vector<float> values;
  int ends = 0;
  tweens().start(
      "move", 0.0f, 10.0f, 0.5f, Ease::CubicIn, [&](float v) { values.push_back(v); }, [&] { ++ends; });
  // The tween lasts 30 frames; the ten extra would expose a step after the end or a second end
  // call.
  t.frames(40);
  ASSERT_EQ(values.size(), 30u);
  // The first recorded value belongs to 1/30 of the way, not to the start, so index 14 is 15/30:
  // 10 × 0.5³ = 1.25.
  EXPECT_NEAR(values[14], 10.0f * std::pow(15.0f / 30.0f, 3.0f), 1e-3);
  EXPECT_FLOAT_EQ(values.back(), 10.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(tweens().isRunning("move"));
}

TEST(TweenTest, EasingCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // CubicInOut is checked in both halves: 4 × 0.25³ = 0.0625 at a quarter, and its mirror 1 −
  // 0.0625 = 0.9375 at three quarters.
  for (const Case& c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::CubicIn, 0.5f, 0.125f}, Case{Ease::CubicOut, 0.5f, 0.875f},
                        Case{Ease::CubicInOut, 0.25f, 0.0625f}, Case{Ease::CubicInOut, 0.75f, 0.9375f},
                        Case{Ease::CubicInOut, 1.0f, 1.0f}, Case{Ease::CubicOut, 0.0f, 0.0f}}) {
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(TweenTest, ANewTweenUnderARunningKeyStopsItWhereItStandsWithoutItsEnd) {
  TestApp t;
  t.loadBuilt("Tw", [](Scene& s) { s.create("P"); });
  glm::vec3 at{0};
  bool firstEnded = false, secondEnded = false;
  tweens().start(
      "MoveInit", glm::vec3(0), glm::vec3(100, 0, 0), 1.0f, Ease::Linear, [&](glm::vec3 v) { at = v; },
      [&] { firstEnded = true; });
  t.frames(30);
  EXPECT_NEAR(at.x, 50.0f, 1e-3);
  const glm::vec3 stoppedAt = at;
  tweens().start(
      "MoveInit", stoppedAt, glm::vec3(stoppedAt.x, 80, 0), 0.5f, Ease::Linear, [&](glm::vec3 v) { at = v; },
      [&] { secondEnded = true; });
  // Long enough for the first tween's remaining 30 frames too: had it kept running, x would have
  // gone on to 100 instead of staying at 50.
  t.frames(60);
  EXPECT_FALSE(firstEnded);
  EXPECT_TRUE(secondEnded);
  EXPECT_NEAR(at.x, 50.0f, 1e-3);
  EXPECT_NEAR(at.y, 80.0f, 1e-3);
}

TEST(TweenTest, CallbacksNeverRunForADestroyedOwner) {
  TestApp t;
  t.loadBuilt("Tw", [](Scene& s) { s.create("Piece"); });
  SceneObject* piece = t.find("/Piece");
  int steps = 0, ends = 0;
  tweens().start(
      "RotateErrorPiece", 0.0f, -7.0f, 0.1f, Ease::Linear, [&](float) { ++steps; }, [&] { ++ends; }, piece);
  // Two of the tween's six frames, so it is still under way when its owner is destroyed.
  t.frames(2);
  destroy(piece);
  t.frames(1);  // the object lives to the end of this frame, and steps in it
  const int before = steps;
  t.frames(20);
  EXPECT_EQ(steps, before);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(tweens().count(), 0u);
}

TEST(TweenTest, AnEndCallbackMayStartTheNextTweenUnderTheSameKey) {
  TestApp t;
  t.loadBuilt("Tw", [](Scene& s) { s.create("P"); });
  int legs = 0;
  // Captures itself and legs by reference, so both must outlive the tweens that call it. The fifth
  // end starts nothing, which closes the chain: 6 frames for the first leg and 4 × 12 for the rest
  // make 54, within the 60 run.
  std::function<void()> next = [&] {
    if (++legs < 5)
      tweens().start(
          "wobble", 0.0f, 1.0f, 0.2f, Ease::Linear, [](float) {}, next);
  };
  tweens().start(
      "wobble", 0.0f, 1.0f, 0.1f, Ease::Linear, [](float) {}, next);
  t.frames(60);
  EXPECT_EQ(legs, 5);
}

TEST(SequenceTest, AwaitingATweenResumesInTheFrameAfterItEnds) {
  TestApp t;
  Runner& r = makeRunner(t);
  r.run(r.present());
  EXPECT_TRUE(r.steps.empty());
  t.frames(30);  // the tween's last step and its end come in this frame
  EXPECT_EQ(r.steps, (std::vector<std::string>{"slide ended"}));
  const uint64_t ended = Time::frameCount();
  t.frames(1);
  EXPECT_EQ(r.steps.back(), "speak at 100 in frame " + std::to_string(ended + 1));
  // The 0.25 s wait takes 15 frames counted from the resume: 14 leave it pending, one more
  // finishes it.
  t.frames(14);
  EXPECT_EQ(r.steps.size(), 2u);
  t.frames(1);
  EXPECT_EQ(r.steps.back(), "next card");
}

TEST(SequenceTest, AStoppedOrReplacedTweenResumesItsWaiterWithoutItsEnd) {
  for (const bool replaced : {false, true}) {
    TestApp t;
    Runner& r = makeRunner(t);
    r.run(r.present());
    // A third of the slide: CubicOut gives 1 − (2/3)³, about 0.70, so x stands near 70 when the
    // tween is cut off.
    t.frames(10);
    if (replaced) {
      // Lasts 5 s so that its own end cannot be what wakes the waiter, and its empty step leaves
      // r.x alone.
      tweens().start("Slide", 0.0f, 1.0f, 5.0f, Ease::Linear, [](float) {});
    } else {
      tweens().stop("Slide");
    }
    t.frames(1);
    // Only the "speak" step is in the list: "slide ended" was skipped and "next card" still waits
    // its 0.25 s.
    ASSERT_EQ(r.steps.size(), 1u) << replaced;
    EXPECT_EQ(r.steps[0].rfind("speak at ", 0), 0u) << "no end callback, and on at once: " << r.steps[0];
    EXPECT_LT(r.x, 100.0f);
  }
}

TEST(SequenceTest, AwaitingAFinishedTweenGoesStraightOn) {
  // Keeps the handle beyond the tween's life, so that the wait can begin after the tween is over.
  struct Late : Behaviour {
    TweenHandle done;
    bool after = false;
    Sequence wait() {
      co_await done;
      after = true;
    }
  };
  TestApp t;
  t.loadBuilt("Late", [](Scene& s) { s.create("L").add<Late>(); });
  Late& late = *t.find("/L")->get<Late>();
  late.done = tweens().start("Quick", 0.0f, 1.0f, 0.1f, Ease::Linear, [](float) {});
  EXPECT_TRUE(late.done.running());
  t.frames(10);
  EXPECT_FALSE(late.done.running());
  late.run(late.wait());
  // No frame has run since run(), so awaiting the finished tween did not suspend at all.
  EXPECT_TRUE(late.after);
}
