// The colours game: the bar (seven right balls fill it, six do not, a wrong
// ball never takes it below empty), the swipes (lane edges, the exact
// threshold, down and diagonal swipes, another finger), the pauses (help,
// throw) with the belts still running, the judgement of thrown and of
// travelling balls, and the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/colors/game12_colors.h"
#include "game/colors/game12_colors_scene.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::Game12_Colors;
using testing_support::sized;
using testing_support::TestApp;

namespace {

// 700 pixels on the short side: the swipe threshold is exactly 50 pixels.
struct Colors {
  TestApp t;
  Game12_Colors* game = nullptr;
  const glm::vec2 centre{640.0f, 300.0f};

  explicit Colors(uint32_t seed = 1234) : t(sized(1280, 700, seed)) {
    Scenes::add("Game12_Colors", game::buildGame12Colors);
    game::installServices();
    t.app->start("Game12_Colors");
    t.frames();
    game = t.find("/GameController")->get<Game12_Colors>();
  }

  // The first touch puts the help away; the next physics step brings out a ball.
  void begin() {
    t.tap(centre);
    t.frames(2);
  }
  // One touch from `from` to `from + by`, lifted at once.
  void swipe(glm::vec2 by, glm::vec2 from = {640.0f, 300.0f}, int finger = 0) {
    Input::touchDown(finger, from);
    t.frames();
    Input::touchUp(finger, from + by);
    t.frames();
  }
  SceneObject* ball() {
    SceneObject* b = game->ballList[static_cast<size_t>(game->POS_SELECTED)].get();
    return b && b->activeSelf() ? b : nullptr;
  }
  // Lane index of the figure that wants the current ball (ball i wants lane i).
  int rightLane() const { return game->POS_SELECTED; }
  void toLane(int lane) {
    while (game->CARRIL < lane) swipe({300, 0});
    while (game->CARRIL > lane) swipe({-300, 0});
  }
  // Steers the current ball to a lane and throws it; waits out the pause.
  // Gives what the figure of that lane then plays.
  std::string throwTo(int lane) {
    if (!ball()) {
      ADD_FAILURE() << "no ball out";
      return "";
    }
    toLane(lane);
    swipe({0, 300});
    t.frames(3);
    std::string state = figure(lane).currentState();
    t.seconds(1.1);
    return state;
  }
  float beltOffset() { return t.find("/Lanes/CintaRed")->get<MeshRenderer3D>()->textureOffset().y; }
  Animator& figure(int lane) { return *game->anim[static_cast<size_t>(lane)]; }
  float fill() { return t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(); }
};

TEST(Colors, StartsPausedUnderTheHelpWithTheBeltsRunning) {
  Colors c;
  EXPECT_TRUE(c.t.find("/Canvas/INIT_HELP")->activeSelf());
  EXPECT_TRUE(c.game->stopped());
  EXPECT_FLOAT_EQ(c.game->swipeThreshold(), 50.0f);
  const float before = c.beltOffset();
  // The belts step thirty times a second: every other frame leaves them, the
  // most of the screen that moves, as they were. Under the help nothing but
  // decoration moves, and the window may wait 1/30 s between frames.
  int steps = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const float was = c.beltOffset();
    c.t.frames();
    steps += c.beltOffset() != was;
    EXPECT_TRUE(c.t.app->decorationPace());
  }
  EXPECT_NEAR(steps, 30, 1);
  EXPECT_NEAR(c.beltOffset() - before, 0.2f, 0.03f);
  EXPECT_EQ(c.ball(), nullptr);

  // The first touch only puts the help away: its swipe moves nothing.
  Input::touchDown(0, c.centre);
  c.t.frames();
  Input::touchUp(0, c.centre + glm::vec2(400, 0));
  c.t.frames(2);
  EXPECT_FALSE(c.t.find("/Canvas/INIT_HELP")->activeSelf());
  EXPECT_FALSE(c.game->stopped());
  ASSERT_NE(c.ball(), nullptr);
  EXPECT_EQ(c.game->CARRIL, Game12_Colors::laneOf(c.ball()->transform().localPosition().x));
  EXPECT_FALSE(c.t.played("change"));
  c.t.frames();
  EXPECT_FALSE(c.t.app->decorationPace());  // the ball rides at sixty frames a second
}

TEST(Colors, TheBallRidesItsLaneAndIsJudgedAtItsFigure) {
  Colors c;
  c.begin();
  SceneObject* b = c.ball();
  ASSERT_NE(b, nullptr);
  const float z0 = b->transform().localPosition().z;
  c.t.seconds(1.0);
  EXPECT_NEAR(b->transform().localPosition().z - z0, 1.8f, 0.05f);
  EXPECT_FLOAT_EQ(b->transform().localPosition().y, Game12_Colors::kBallY);
  // Left alone it reaches the figure of its lane, moved only by setting its position.
  const int lane = c.game->CARRIL;
  const bool right = lane == c.rightLane();
  const int plays = c.figure(lane).playCount();
  c.t.seconds(3.9);
  EXPECT_EQ(c.figure(lane).playCount(), plays);  // not there yet at z 9
  c.t.seconds(0.6);
  EXPECT_EQ(c.figure(lane).playCount(), plays + 1);
  EXPECT_EQ(c.figure(lane).currentState(), right ? "attack_1" : "panic");
  EXPECT_NEAR(c.game->fillAmount, right ? 0.15f : 0.0f, 1e-5f);
  EXPECT_TRUE(c.t.played(right ? "eat" : "fallo"));
  ASSERT_NE(c.ball(), nullptr);  // the next one came out at once
  EXPECT_LT(c.ball()->transform().localPosition().z, 1.0f);
}

TEST(Colors, SevenRightBallsFillTheBarSixDoNot) {
  Colors c;
  c.begin();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(c.throwTo(c.rightLane()), "attack_1");
  }
  EXPECT_NEAR(c.game->fillAmount, 0.9f, 1e-5f);
  c.t.seconds(0.1);
  EXPECT_NEAR(c.fill(), 0.9f, 1e-5f);
  EXPECT_FALSE(c.game->stopped());

  // The seventh: judged during the throw pause; the bar and the end wait for it to pass.
  c.toLane(c.rightLane());
  c.swipe({0, 300});
  c.t.seconds(0.5);
  EXPECT_GE(c.game->fillAmount, 1.0f);
  EXPECT_NEAR(c.fill(), 0.9f, 1e-5f);
  c.t.seconds(0.6);
  EXPECT_GE(c.fill(), 1.0f);
  EXPECT_TRUE(c.game->stopped());
  SceneObject* win = c.t.find("/Canvas/WinLayer");
  c.t.seconds(1.1);
  for (int lane = 0; lane < 3; ++lane) EXPECT_EQ(c.figure(lane).currentState(), "loop_da_loop");
  EXPECT_TRUE(c.t.played("complete"));
  c.t.seconds(2.7);
  EXPECT_FALSE(win->activeSelf());
  c.t.seconds(0.4);
  EXPECT_TRUE(win->activeSelf());
}

TEST(Colors, AWrongBallNeverTakesTheBarBelowEmpty) {
  Colors c;
  c.begin();
  const int wrong = (c.rightLane() + 1) % 3;
  EXPECT_EQ(c.throwTo(wrong), "panic");
  EXPECT_EQ(c.game->fillAmount, 0.0f);
  EXPECT_TRUE(c.t.played("fallo"));
  // After a right one, a wrong one takes 0.05 off.
  c.throwTo(c.rightLane());
  c.throwTo((c.rightLane() + 2) % 3);
  EXPECT_NEAR(c.game->fillAmount, 0.10f, 1e-5f);
}

TEST(Colors, SwipesThatWouldLeaveTheLanesDoNothingAndPlayNothing) {
  Colors c;
  c.begin();
  struct Case {
    int lane;
    float dx;
  };
  for (const Case k : {Case{0, -300.0f}, Case{2, 300.0f}}) {
    c.toLane(k.lane);
    clearPlayLog();
    const glm::vec3 before = c.ball()->transform().localPosition();
    c.swipe({k.dx, 0});
    EXPECT_EQ(c.game->CARRIL, k.lane);
    EXPECT_FLOAT_EQ(c.ball()->transform().localPosition().x, before.x);
    EXPECT_FALSE(c.t.played("change"));
  }
  // A move plays the lane change and puts the ball on the next lane's x.
  c.swipe({-300, 0});
  EXPECT_EQ(c.game->CARRIL, 1);
  EXPECT_FLOAT_EQ(c.ball()->transform().localPosition().x, 0.0f);
  EXPECT_TRUE(c.t.played("change"));
}

TEST(Colors, OnlySwipesLongerThanTheThresholdCount) {
  Colors c;
  c.begin();
  c.toLane(1);
  struct Case {
    glm::vec2 by;
    int lane;  // lane after the swipe (from lane 1)
    bool thrown;
  };
  const Case cases[] = {
      {{50, 0}, 1, false},                                                  // exactly the threshold: nothing
      {{-50, 0}, 1, false},    {{0, 50}, 1, false}, {{0, -400}, 1, false},  // downward never throws
      {{-40, -400}, 1, false},                                              // nor leaning a little
      {{150, 120}, 2, false},                                               // diagonal, more across than up: sideways
      {{-51, 0}, 1, false},
  };
  for (const Case& k : cases) {
    c.swipe(k.by);
    EXPECT_EQ(c.game->CARRIL, k.lane) << k.by.x << "," << k.by.y;
    EXPECT_FALSE(c.game->stopped()) << k.by.x << "," << k.by.y;
  }
  // More up than across, beyond the threshold: the throw.
  Log::clearCaptured();
  c.swipe({120, 150});
  EXPECT_TRUE(c.game->stopped());
  EXPECT_TRUE(Log::contains(" UP!! "));
}

// A thumb's swipe, a tenth of the screen's short side, moves the ball and
// throws it at every shape, the phone held wide or upright.
TEST(Colors, AThumbsSwipeCountsAtEveryShape) {
  for (const auto& [w, h] : {std::pair{2400, 1080}, {1080, 1920}, {1170, 2532}, {768, 1024}}) {
    TestApp t(sized(w, h));
    Scenes::add("Game12_Colors", game::buildGame12Colors);
    game::installServices();
    t.app->start("Game12_Colors");
    t.frames();
    auto* game = t.find("/GameController")->get<Game12_Colors>();
    const glm::vec2 centre{static_cast<float>(w) / 2, static_cast<float>(h) / 2};
    const float thumb = static_cast<float>(std::min(w, h)) / 10;
    auto swipe = [&](glm::vec2 by) {
      Input::touchDown(0, centre);
      t.frames();
      Input::touchUp(0, centre + by);
      t.frames();
    };
    t.tap(centre);
    t.frames(2);
    swipe({thumb, 0});
    EXPECT_EQ(game->CARRIL, 1) << w << "x" << h;
    swipe({0, thumb});
    EXPECT_TRUE(game->stopped()) << "thrown at " << w << "x" << h;
  }
}

TEST(Colors, TouchesWaitWhileThePauseRunsButTheBeltsDoNot) {
  Colors c;
  c.begin();
  c.toLane(1);
  c.swipe({0, 300});  // the throw: judged at the far end, then a one second pause
  c.t.frames(2);
  EXPECT_TRUE(c.game->stopped());
  EXPECT_EQ(c.ball(), nullptr);  // judged at once where it was put
  const float belt = c.beltOffset();
  const int lane = c.game->CARRIL;
  c.swipe({-300, 0});
  c.swipe({300, 0}, {640, 300}, 0);
  EXPECT_EQ(c.game->CARRIL, lane);
  EXPECT_GT(c.beltOffset(), belt);
  c.t.seconds(1.0);
  EXPECT_FALSE(c.game->stopped());
  ASSERT_NE(c.ball(), nullptr);
}

TEST(Colors, AnotherFingerLiftedDoesNotEndTheTrackedSwipe) {
  Colors c;
  c.begin();
  c.toLane(1);
  Input::touchDown(0, c.centre);
  c.t.frames();
  Input::touchDown(1, c.centre);
  c.t.frames();
  // Finger 1 began last and is the tracked one: finger 0's end is ignored.
  Input::touchUp(0, c.centre + glm::vec2(300, 0));
  c.t.frames();
  EXPECT_EQ(c.game->CARRIL, 1);
  Input::touchUp(1, c.centre + glm::vec2(-300, 0));
  c.t.frames();
  EXPECT_EQ(c.game->CARRIL, 0);
  EXPECT_EQ(c.game->finger(), -1);
}

TEST(Colors, LanesAreTakenFromExactX) {
  EXPECT_EQ(Game12_Colors::laneOf(-3.7f), 0);
  EXPECT_EQ(Game12_Colors::laneOf(0.0f), 1);
  EXPECT_EQ(Game12_Colors::laneOf(3.7f), 2);
  EXPECT_EQ(Game12_Colors::laneOf(-3.6999998f), 2);  // anywhere else is lane 2
  EXPECT_EQ(Game12_Colors::laneOf(1.0f), 2);
  EXPECT_TRUE(Game12_Colors::isEqual(-0.0f, 0.0f));
}

}  // namespace
