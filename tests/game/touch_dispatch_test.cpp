// The touch dispatcher's rules, with a small subscriber fixture.

#include <gtest/gtest.h>

#include <optional>

#include "game/shared/touch_listener.h"
#include "game/shared/touch_script.h"
#include "support/test_app.h"

using namespace engine;
using game::TouchPayload;
using game::TouchScript;
using testing_support::TestApp;

namespace {

// Each event becomes one string in a log shared with the test, so order, finger and position can
// be checked with a plain vector compare. Subscriptions follow the switched-on state of the
// object: the three handlers join in onEnable and the same three leave in onDisable. The log
// pointer must be set before the first event, as note() uses it unchecked.
struct Listener : Behaviour {
  std::vector<std::string>* log = nullptr;
  std::string id = "L";
  // Optional hook run inside the begin handler, after the note is written, so a test can change
  // the subscriber list in the middle of a dispatch.
  std::function<void()> onBegin;
  void onEnable() override {
    TouchScript::OnTouchBegin.subscribe(this, &Listener::OnTouchBegin);
    TouchScript::OnTouchMove.subscribe(this, &Listener::OnTouchMove);
    TouchScript::OnTouchEnd.subscribe(this, &Listener::OnTouchEnd);
  }
  void onDisable() override {
    TouchScript::OnTouchBegin.unsubscribe(this, &Listener::OnTouchBegin);
    TouchScript::OnTouchMove.unsubscribe(this, &Listener::OnTouchMove);
    TouchScript::OnTouchEnd.unsubscribe(this, &Listener::OnTouchEnd);
  }
  void note(const char* what, const TouchPayload& p) {
    // The x position is cut to a whole number and y is left out: finger 4 at {100, 0} gives "L
    // begin 4 100".
    log->push_back(id + " " + what + " " + std::to_string(p.fingerId) + " " + std::to_string(static_cast<int>(p.position.x)));
  }
  void OnTouchBegin(const TouchPayload& p) {
    note("begin", p);
    if (onBegin) onBegin();
  }
  void OnTouchMove(const TouchPayload& p) { note("move", p); }
  void OnTouchEnd(const TouchPayload& p) { note("end", p); }
};

// The listener keeps the address of this object's log, so a Fixture has to stay where it was built
// and must not be copied.
struct Fixture {
  TestApp t;
  std::vector<std::string> log;
  Listener* listener = nullptr;
  Fixture() {
    t.loadBuilt("Touches", [this](Scene& s) {
      s.create("Touch").add<TouchScript>();
      auto& l = s.create("Game").add<Listener>();
      l.log = &log;
    });
    listener = t.find("/Game")->get<Listener>();
  }
};

}  // namespace

TEST(TouchDispatchTest, ADragIsOneBeginMovesAndOneEndAndAStillFingerRaisesNothing) {
  Fixture f;
  f.t.frames(3);  // no touches: nothing
  EXPECT_TRUE(f.log.empty());
  Input::touchDown(0, {10, 10});
  f.t.frames(3);  // held still
  Input::touchMove(0, {20, 10});
  f.t.frames(1);
  // The finger lifts at x 30 after last being seen at 20. That jump raises no move of its own; the
  // end event carries the new position.
  Input::touchUp(0, {30, 10});
  f.t.frames(1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"L begin 0 10", "L move 0 20", "L end 0 30"}));
}

TEST(TouchDispatchTest, TwoFingersInOneFrameGiveTwoBeginsInTouchOrder) {
  Fixture f;
  Input::touchDown(4, {100, 0});
  Input::touchDown(7, {200, 0});
  f.t.frames(1);
  // The ids 4 and 7 arrive as given, not renumbered from 0.
  EXPECT_EQ(f.log, (std::vector<std::string>{"L begin 4 100", "L begin 7 200"}));
}

TEST(TouchDispatchTest, ACancelEndsTheTouch) {
  Fixture f;
  Input::touchDown(1, {5, 5});
  f.t.frames(1);
  // Subscribers have no separate cancel event: it reaches them as an end, at the position given to
  // the cancel.
  Input::touchCancel(1, {6, 5});
  f.t.frames(1);
  EXPECT_EQ(f.log.back(), "L end 1 6");
}

TEST(TouchDispatchTest, ASubscriberSwitchedOffMidDragGetsNothingMore) {
  Fixture f;
  Input::touchDown(0, {10, 10});
  f.t.frames(1);
  // Switching the object off runs onDisable, so the move and the end of a touch that had already
  // begun go unheard.
  f.listener->object().setActive(false);
  Input::touchMove(0, {20, 10});
  f.t.frames(1);
  Input::touchUp(0, {20, 10});
  f.t.frames(1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"L begin 0 10"}));
  EXPECT_EQ(TouchScript::OnTouchBegin.count(), 0u);
}

TEST(TouchDispatchTest, SubscribingInsideAHandlerTakesEffectOnTheNextEvent) {
  Fixture f;
  // This listener belongs to no scene object, so nothing calls its onEnable or onDisable; the test
  // subscribes it by hand.
  Listener second;
  second.log = &f.log;
  second.id = "S";
  f.listener->onBegin = [&] {
    // The count check makes this happen once. At finger 0 the count is 1 and "S" joins; at finger
    // 1 it is already 2, so "S" is not added again.
    if (TouchScript::OnTouchBegin.count() == 1) TouchScript::OnTouchBegin.subscribe(&second, &Listener::OnTouchBegin);
  };
  Input::touchDown(0, {1, 0});
  Input::touchDown(1, {2, 0});
  f.t.frames(1);
  // Finger 0's event ran the list it started with; finger 1's saw the new subscriber.
  EXPECT_EQ(f.log, (std::vector<std::string>{"L begin 0 1", "L begin 1 2", "S begin 1 2"}));
  // Must come before `second` leaves scope, or the static list would keep a pointer to a dead
  // object.
  TouchScript::OnTouchBegin.unsubscribe(&second, &Listener::OnTouchBegin);
}

TEST(TouchDispatchTest, DoubleSubscriptionRunsTwiceAndUnsubscribeRemovesOne) {
  Fixture f;
  // onEnable has already subscribed this handler, so the list now holds it twice and one tap logs
  // two ends.
  TouchScript::OnTouchEnd.subscribe(f.listener, &Listener::OnTouchEnd);
  f.t.tap({3, 3});
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "L end 0 3"), 2);
  TouchScript::OnTouchEnd.unsubscribe(f.listener, &Listener::OnTouchEnd);
  TouchScript::OnTouchEnd.unsubscribe(f.listener, &Listener::OnTouchBegin);  // not subscribed: no change
  f.log.clear();
  f.t.tap({3, 3});
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "L end 0 3"), 1);
}

namespace {
// Overrides one handler only, as a help panel does.
struct BeginsOnly : game::TouchListener {
  int begins = 0;
  void OnTouchBegin(const TouchPayload&) override { ++begins; }
};
}  // namespace

TEST(TouchDispatchTest, ATouchListenerHearsOnlyWhileSwitchedOnAndLeavesNothingBehind) {
  // Held in an optional so that the first app can be torn down by hand before the next one is
  // built.
  std::optional<TestApp> t(std::in_place);
  t->loadBuilt("Touches", [](Scene& s) {
    s.create("Touch").add<TouchScript>();
    s.create("Help").add<BeginsOnly>();
  });
  BeginsOnly* help = t->find("/Help")->get<BeginsOnly>();
  EXPECT_EQ(TouchScript::OnTouchBegin.count(), 1u);
  // The listener is on the end list too, though BeginsOnly overrides nothing but the begin
  // handler.
  EXPECT_EQ(TouchScript::OnTouchEnd.count(), 1u);
  t->tap({5, 5});
  EXPECT_EQ(help->begins, 1) << "the handlers it does not override do nothing";

  help->object().setActive(false);
  t->tap({5, 5});
  EXPECT_EQ(help->begins, 1);
  EXPECT_EQ(TouchScript::OnTouchBegin.count() + TouchScript::OnTouchMove.count() + TouchScript::OnTouchEnd.count(), 0u);
  help->object().setActive(true);
  help->object().setActive(true);  // on twice is one subscription
  t->tap({5, 5});
  EXPECT_EQ(help->begins, 2);

  destroy(&help->object());
  // The count is read after a frame has run, so the test does not demand that a destroyed listener
  // leaves at once.
  t->frames(1);
  EXPECT_EQ(TouchScript::OnTouchBegin.count(), 0u) << "a destroyed listener is gone from the lists";

  // The lists belong to the run: a new App starts with none, even after a
  // subscription that was never taken back.
  BeginsOnly stray;
  TouchScript::OnTouchBegin.subscribe(&stray, &BeginsOnly::OnTouchBegin);
  t.reset();
  TestApp next;
  EXPECT_EQ(TouchScript::OnTouchBegin.count(), 0u);
}
