// The focus highlight: what it reaches and in which order, what the keys do
// with it, the drag it turns into pick up / move / put down, one-switch play,
// the keys it takes from games and the gamepad's keys.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/gamepad.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::canvasRoot;
using testing_support::TestApp;
using testing_support::uiBox;

namespace {

// Records where the touches a game sees begin and end.
struct TouchLog : Behaviour {
  std::vector<glm::vec2> downs, ups;
  void update() override {
    for (const Touch& t : Input::touches()) {
      if (t.phase == TouchPhase::Began) downs.push_back(t.position);
      if (t.phase == TouchPhase::Ended) ups.push_back(t.position);
    }
  }
};

void press(TestApp& t, const std::string& key) {
  Input::keyPress(key);
  t.frames(1);
  Input::keyRelease(key);
  t.frames(1);
}

std::string focusedName() {
  SceneObject* o = FocusNavigator::focused();
  return FocusNavigator::shown() && o ? o->name() : "(none)";
}

// A 3×2 grid of buttons (canvas 1920×1080 on a 1280×720 screen), counting clicks.
struct Grid {
  TestApp t;
  std::map<std::string, int> clicks;
  Grid() {
    t.loadBuilt("Grid", [this](Scene& s) {
      SceneObject& c = canvasRoot(s);
      for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
          const std::string name = std::string(1, static_cast<char>('A' + row * 3 + col));
          uiBox(c, name, {-500.0f + 500.0f * static_cast<float>(col), 250.0f - 500.0f * static_cast<float>(row)}, {200, 200})
              .add<Button>()
              .addOnClick([this, name] { ++clicks[name]; });
        }
      }
    });
  }
};

}  // namespace

TEST(FocusTest, ShowsOnTheFirstKeyOnlyAndMovesByArrowsAndTabInReadingOrder) {
  Grid g;
  EXPECT_FALSE(FocusNavigator::shown());
  press(g.t, "Right");  // shows the ring, moves nothing
  EXPECT_EQ(focusedName(), "A");
  struct Step {
    const char* key;
    const char* to;
  };
  for (const Step& s : std::vector<Step>{{"Right", "B"},
                                         {"Right", "C"},
                                         {"Right", "C"},  // nothing further right
                                         {"Down", "F"},
                                         {"Left", "E"},
                                         {"Up", "B"},
                                         {"Tab", "C"},
                                         {"Tab", "D"},
                                         {"Tab", "E"}}) {
    press(g.t, s.key);
    EXPECT_EQ(focusedName(), s.to) << s.key;
  }
  EXPECT_TRUE(g.clicks.empty());
}

TEST(FocusTest, SpaceAndEnterClickWhatTheRingRestsOnAndATouchPutsTheRingAway) {
  Grid g;
  press(g.t, "Tab");
  press(g.t, "Tab");
  ASSERT_EQ(focusedName(), "B");
  press(g.t, "Space");
  g.t.frames(3);
  EXPECT_EQ(g.clicks["B"], 1);
  press(g.t, "Return");
  g.t.frames(3);
  EXPECT_EQ(g.clicks["B"], 2);
  // A finger: the ring goes; the next key brings it back where it was, without acting.
  g.t.tap({5, 5});
  EXPECT_FALSE(FocusNavigator::shown());
  press(g.t, "Space");
  g.t.frames(3);
  EXPECT_EQ(focusedName(), "B");
  EXPECT_EQ(g.clicks["B"], 2);
}

TEST(FocusTest, TheKeysItUsesAreTakenFromGamesButNotThoseAGameKeeps) {
  TestApp t;
  t.loadBuilt("Keys", [](Scene& s) {
    SceneObject& c = canvasRoot(s);
    uiBox(c, "Play", {0, 0}, {200, 200}).add<Button>();
    c.add<KeysForGame>().keys = {"Left", "Right"};
  });
  Input::keyPress("Space");
  Input::keyPress("Left");
  t.frames(1);
  EXPECT_FALSE(Input::key("Space"));  // the highlight's
  EXPECT_TRUE(Input::rawKey("Space"));
  EXPECT_TRUE(Input::key("Left"));  // the game's
  EXPECT_LT(Input::axis("Horizontal"), 0.0f);
  Input::keyRelease("Space");
  Input::keyRelease("Left");
  t.frames(1);
}

TEST(FocusTest, ADragIsPickedUpCarriedOverTheTargetsAndPutDownOnTheChosenOne) {
  TestApp t;
  TouchLog* log = nullptr;
  t.loadBuilt("Drag", [&](Scene& s) {
    SceneObject& c = canvasRoot(s);
    log = &c.add<TouchLog>();
    uiBox(c, "Piece", {0, 300}, {150, 150}).add<Focusable>().action = Focusable::Action::Drag;
    for (const auto& [name, x] : {std::pair{"Left", -600.0f}, std::pair{"Right", 600.0f}}) {
      uiBox(c, name, {x, -300}, {300, 300}).add<Focusable>().action = Focusable::Action::Target;
    }
    // A target of another group is never offered.
    auto& other = uiBox(c, "Other", {0, -300}, {300, 300}).add<Focusable>();
    other.action = Focusable::Action::Target;
    other.group = "elsewhere";
  });
  press(t, "Space");
  EXPECT_EQ(focusedName(), "Piece");  // targets are not reached while nothing is carried
  press(t, "Space");
  t.frames(10);
  ASSERT_EQ(log->downs.size(), 1u);
  EXPECT_NEAR(log->downs[0].x, 640, 1);
  EXPECT_NEAR(log->downs[0].y, 360 + 200, 1);
  const std::string first = focusedName();
  EXPECT_TRUE(first == "Left" || first == "Right") << first;
  press(t, "Right");
  EXPECT_EQ(focusedName(), "Right");
  press(t, "Space");  // put down as soon as the finger is there
  t.frames(10);
  ASSERT_EQ(log->ups.size(), 1u);
  EXPECT_NEAR(log->ups[0].x, 640 + 400, 1);
  EXPECT_NEAR(log->ups[0].y, 360 - 200, 1);
  // Back to browsing: the ring returns to the piece.
  EXPECT_EQ(focusedName(), "Piece");
}

TEST(FocusTest, OneSwitchMovesTheRingByItselfAndAnyTouchActsOnWhatItRestsOn) {
  Grid g;
  Prefs::setInt(FocusNavigator::kSwitchPref, 1);
  Prefs::setInt(FocusNavigator::kSwitchIntervalPref, 1000);
  g.t.frames(1);
  EXPECT_EQ(focusedName(), "A");  // shown at once
  g.t.seconds(1.05);
  EXPECT_EQ(focusedName(), "B");
  g.t.seconds(1.0);
  EXPECT_EQ(focusedName(), "C");
  // A tap on A acts on C, and A never sees the touch.
  const glm::vec2 onA = g.t.find("/Canvas/A")->get<RectTransform>()->screenRect().center();
  g.t.tap(onA);
  g.t.frames(3);
  EXPECT_EQ(g.clicks["C"], 1);
  EXPECT_EQ(g.clicks["A"], 0);
  // Any key acts too, but Escape stays the grown-ups' way out.
  press(g.t, "Escape");
  g.t.frames(3);
  EXPECT_EQ(g.clicks["C"], 1);
  press(g.t, "X");
  g.t.frames(3);
  EXPECT_EQ(g.clicks["C"], 2);
  EXPECT_FLOAT_EQ(FocusNavigator::timedPace(), 0.5f);
}

TEST(FocusTest, OneSwitchLeavesAScreenForGrownUpsToOrdinaryTouches) {
  Grid g;
  Prefs::setInt(FocusNavigator::kSwitchPref, 1);
  Prefs::setInt(FocusNavigator::kSwitchIntervalPref, 1000);
  g.t.seconds(1.05);
  EXPECT_EQ(focusedName(), "B");  // the switch steps the ring
  ForGrownUps& marker = g.t.find("/Canvas")->add<ForGrownUps>();
  g.t.frames(1);
  EXPECT_EQ(focusedName(), "(none)");  // the ring it kept shown goes
  const auto centre = [&](const char* path) { return g.t.find(path)->get<RectTransform>()->screenRect().center(); };
  g.t.tap(centre("/Canvas/A"));
  g.t.seconds(1.5);
  g.t.tap(centre("/Canvas/F"));
  g.t.frames(3);
  EXPECT_EQ(g.clicks["A"], 1);
  EXPECT_EQ(g.clicks["F"], 1);
  EXPECT_EQ(g.clicks["B"], 0);
  EXPECT_EQ(focusedName(), "(none)");  // and no step by itself
  // The keys still show, move and act as on any screen.
  press(g.t, "Tab");
  press(g.t, "Tab");
  press(g.t, "Space");
  g.t.frames(3);
  EXPECT_EQ(focusedName(), "C");
  EXPECT_EQ(g.clicks["C"], 1);
  // The screen for grown-ups gone: touches are the switch again.
  marker.setEnabled(false);
  g.t.frames(1);
  g.t.tap(centre("/Canvas/F"));
  g.t.frames(3);
  EXPECT_EQ(g.clicks["F"], 1);
  EXPECT_EQ(g.clicks["C"], 2);
  // A grown-up's control on a child's screen: a touch that begins on it stays
  // a touch, the others are still the switch.
  g.t.find("/Canvas/F")->add<ForGrownUps>();
  g.t.frames(1);
  g.t.tap(centre("/Canvas/F"));
  g.t.tap(centre("/Canvas/A"));
  g.t.frames(3);
  EXPECT_EQ(g.clicks["F"], 2);
  EXPECT_EQ(g.clicks["A"], 1);
  EXPECT_EQ(g.clicks["C"], 3);
}

TEST(FocusTest, TheSwitchStepIsKeptBetweenOneAndFourSeconds) {
  TestApp t;
  EXPECT_FLOAT_EQ(FocusNavigator::switchInterval(), 1.5f);  // unset
  for (const auto& [ms, seconds] :
       std::vector<std::pair<int, float>>{{1000, 1.0f}, {2500, 2.5f}, {4000, 4.0f}, {200, 1.0f}, {-5, 1.0f}, {90000, 4.0f}}) {
    Prefs::setInt(FocusNavigator::kSwitchIntervalPref, ms);
    EXPECT_FLOAT_EQ(FocusNavigator::switchInterval(), seconds) << ms;
  }
  EXPECT_FALSE(FocusNavigator::oneSwitch());
  EXPECT_FLOAT_EQ(FocusNavigator::timedPace(), 1.0f);
}

TEST(GamepadTest, ButtonsAndTheLeftStickStandForKeys) {
  struct Row {
    Uint8 button;
    const char* key;
  };
  for (const Row& r : std::vector<Row>{{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
                                       {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
                                       {SDL_CONTROLLER_BUTTON_A, "Return"},
                                       {SDL_CONTROLLER_BUTTON_X, "Space"},
                                       {SDL_CONTROLLER_BUTTON_B, "Escape"},
                                       {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Tab"},
                                       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Pad Previous"}}) {
    ASSERT_NE(padButtonKey(r.button), nullptr) << r.key;
    EXPECT_STREQ(padButtonKey(r.button), r.key);
  }
  EXPECT_EQ(padButtonKey(SDL_CONTROLLER_BUTTON_LEFTSTICK), nullptr);

  TestApp t;
  t.loadBuilt("Empty", [](Scene&) {});
  PadStick stick;
  auto lean = [&](Sint16 x) {
    stick.move(SDL_CONTROLLER_AXIS_LEFTX, x);
    t.frames(1);
  };
  lean(12000);  // under half way: nothing
  EXPECT_FALSE(Input::rawKey("Right"));
  lean(20000);
  EXPECT_TRUE(Input::rawKey("Right"));
  lean(12000);  // still over a third: held
  EXPECT_TRUE(Input::rawKey("Right"));
  lean(-20000);  // straight over to the other side
  EXPECT_FALSE(Input::rawKey("Right"));
  EXPECT_TRUE(Input::rawKey("Left"));
  lean(0);
  EXPECT_FALSE(Input::rawKey("Left"));
}

TEST(FocusTest, WithOneSwitchASteeredThingsFingerSweepsBySelfUntilTheNextPress) {
  TestApp t;
  TouchLog* log = nullptr;
  t.loadBuilt("Steer", [&](Scene& s) {
    SceneObject& c = canvasRoot(s);
    log = &c.add<TouchLog>();
    uiBox(c, "Paddle", {600, -400}, {300, 60}).add<Focusable>().action = Focusable::Action::Steer;
  });
  Prefs::setInt(FocusNavigator::kSwitchPref, 1);
  Prefs::setInt(FocusNavigator::kSwitchIntervalPref, 1000);
  t.frames(1);
  ASSERT_EQ(focusedName(), "Paddle");
  press(t, "Space");
  t.frames(3);
  ASSERT_EQ(log->downs.size(), 1u);
  const float startX = Input::touches().at(0).position.x;
  t.seconds(0.5);
  const float later = Input::touches().at(0).position.x;
  EXPECT_GT(later, startX + 50.0f);  // rightwards first
  t.seconds(2.0);                    // past the right edge's margin: back again
  EXPECT_LT(Input::touches().at(0).position.x, 1280.0f * 0.95f);
  EXPECT_EQ(focusedName(), "Paddle");  // the ring waits while the finger is down
  press(t, "Space");
  t.frames(3);
  EXPECT_EQ(log->ups.size(), 1u);
  EXPECT_TRUE(Input::touches().empty());
}
