// The pinball's core on the real table: the scoring rule and the counter,
// the flippers' halves of the screen and their sound, the serve and the
// lane's detector, the drain that ends the game once, and the points pop-up.

#include <gtest/gtest.h>

#include "game/shared/game_helper.h"
#include "game/pinball/detecta_saque.h"
#include "game/pinball/game4_kids_pinball_scene.h"
#include "game/pinball/out.h"
#include "game/pinball/paddles.h"
#include "game/pinball/saque.h"
#include "game/pinball/txt_points_script.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using namespace game;
using testing_support::sized;
using testing_support::TestApp;

namespace {

// Runs the real table for one test: the constructor starts the scene in a simulated app, and the
// tests then drive it by touches, teleports and the serve, stepping frames so that input, physics
// and sounds take effect. Results are read back from the scene's objects, the flippers' and Out's
// static state and the play log. Those statics outlive a test, hence the reset of GameHelper at
// both ends.
struct Pinball {
  TestApp t;
  explicit Pinball(bool help = false, int w = 1280, int h = 720) : t(sized(w, h)) {
    GameHelper::resetForNewRun();
    // Set after the reset, so the reset cannot overwrite it, and before the scene starts, because
    // the help layer's state is checked as soon as the constructor returns.
    GameHelper::SHOW_HELP = help;
    installServices();
    Scenes::add("Game4_KidsPinball", buildGame4KidsPinball);
    t.app->start("Game4_KidsPinball");
    t.frames(2);
  }
  ~Pinball() { GameHelper::resetForNewRun(); }

  SceneObject* find(const std::string& p) { return t.find(p); }
  RigidBody3D& ball() { return *find("/Ball")->get<RigidBody3D>(); }
  Saque& saque() { return *find("/Saque")->get<Saque>(); }
  SceneObject& serveButton() { return *find("/Canvas/ServeButton"); }
  Text& counter() { return *find("/Canvas/TxtPoints")->get<Text>(); }
  // Counts over the whole log, not since the last call, so a test that cares about one action
  // takes the count before it and compares the difference.
  int plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : playLog()) n += p.clip == clip;
    return n;
  }
  // Serves and waits until the ball has left the lane (or the time is up).
  bool serveIntoPlay(double within = 3.0) {
    saque().clickSaque();
    // The limit is turned into frames at 60 a second: 3.0 s gives 180 tries. The serve control
    // going off is the sign that the ball has passed the lane's detector; false means it was still
    // on after the last frame.
    for (int f = 0; f < static_cast<int>(within * 60); ++f) {
      t.frames(1);
      if (!serveButton().activeSelf()) return true;
    }
    return false;
  }
};

}  // namespace

TEST(PinballTest, MinusOneClearsTheScoreAnyOtherValueIsAddedAndTheCounterShowsTenDigits) {
  Pinball p;
  Out::PINBALL_POINTS = 0;
  Out::PinballAddPoints(125);
  // The counter's text is read only after a frame has run, while PINBALL_POINTS can be checked
  // straight after the call.
  p.t.frames(1);
  EXPECT_EQ(p.counter().text(), "0000000125");
  Out::PinballAddPoints(-5);
  EXPECT_EQ(Out::PINBALL_POINTS, 120) << "other negatives are added";
  Out::PinballAddPoints(-1);
  EXPECT_EQ(Out::PINBALL_POINTS, 0);
  p.t.frames(1);
  EXPECT_EQ(p.counter().text(), "0000000000");
  EXPECT_EQ(Out::counterText(1234567890), "1234567890");
  // The minus sign comes on top of the ten digits, so a negative score is eleven characters long.
  EXPECT_EQ(Out::counterText(-3), "-0000000003");
  EXPECT_EQ(Physics3D::gravity(), glm::vec3(0, -4, -10)) << "the table's slope, set at start";
}

// Which flippers a set of touches raises: the left half only PaddleLeft, the
// right half the three others; exactly on the half nothing; lifting a finger
// lowers its side only.
TEST(PinballTest, TouchesRaiseTheFlippersOfTheirHalfOfTheScreen) {
  // The odd width proves the rounding: 1281 / 2 is 640.5, and were that the half, the touch at
  // 640.5 below would raise nothing instead of the right side.
  Pinball p(false, 1281, 720);  // half = 640, rounded down
  struct Case {
    const char* what;
    std::vector<float> xs;
    bool left, leftSmall, right, rightSmall;
  };
  const Case cases[] = {
      {"left only", {200}, true, false, false, false},
      {"right only", {1000}, false, true, true, true},
      {"both", {200, 1000}, true, true, true, true},
      {"exactly half", {640}, false, false, false, false},
      {"just either side", {639.5f, 640.5f}, true, true, true, true},
  };
  for (const Case& c : cases) {
    // Each x gets its own finger number, so the two-touch cases are two fingers down at once.
    for (size_t i = 0; i < c.xs.size(); ++i) Input::touchDown(static_cast<int>(i), {c.xs[i], 300});
    p.t.frames(2);  // began, then stationary
    EXPECT_EQ(PaddleLeft::isHeld(), c.left) << c.what;
    EXPECT_EQ(PaddleLeftSmall::isHeld(), c.leftSmall) << c.what;
    EXPECT_EQ(PaddleRight::isHeld(), c.right) << c.what;
    EXPECT_EQ(PaddleRightSmall::isHeld(), c.rightSmall) << c.what;
    EXPECT_EQ(PaddleLeft::motor.force, c.left ? 3000.0f : 0.0f) << c.what << ": the motor follows, every frame";
    // Every finger is lifted and two frames run, so no case starts with a flipper still held by
    // the one before.
    for (size_t i = 0; i < c.xs.size(); ++i) Input::touchUp(static_cast<int>(i), {c.xs[i], 300});
    p.t.frames(2);
  }
  // Two fingers, then the left one lifted: only the left side goes down.
  Input::touchDown(0, {200, 300});
  Input::touchDown(1, {1000, 300});
  p.t.frames(2);
  Input::touchUp(0, {200, 300});
  p.t.frames(2);
  EXPECT_FALSE(PaddleLeft::isHeld());
  EXPECT_TRUE(PaddleRight::isHeld());
  Input::touchUp(1, {1000, 300});
  p.t.frames(2);
  // The arrow keys: left raises both left-handed flippers, right both others.
  Input::setAxisOverride("Horizontal", -1.0f);
  EXPECT_TRUE(PaddleLeft::isHeld() && PaddleLeftSmall::isHeld() && !PaddleRight::isHeld());
  Input::setAxisOverride("Horizontal", 1.0f);
  EXPECT_TRUE(PaddleRight::isHeld() && PaddleRightSmall::isHeld() && !PaddleLeft::isHeld());
  Input::setAxisOverride("Horizontal", 0.0f);
}

TEST(PinballTest, AHeldFlipperGoesUpSoundsOncePerPressAndFallsBackWhenLetGo) {
  Pinball p;
  HingeJoint3D& hinge = *PaddleLeft::hinge;
  EXPECT_NEAR(hinge.angle(), 0.0f, 2.0f) << "at rest on its lower limit";
  EXPECT_EQ(hinge.motor().targetVelocity, 400.0f);
  // Taken as a baseline, so the sound checks below count only this test's own presses.
  const int before = p.plays("flip");
  Input::touchDown(0, {100, 300});
  p.t.seconds(0.5);
  EXPECT_GT(hinge.angle(), 45.0f) << "up against its upper limit";
  EXPECT_EQ(p.plays("flip"), before + 1) << "held for half a second: one sound";
  Input::touchUp(0, {100, 300});
  p.t.seconds(0.6);
  EXPECT_LT(hinge.angle(), 5.0f) << "let go, the spring and the slope bring it down";
  Input::touchDown(0, {100, 300});
  p.t.frames(3);
  Input::touchUp(0, {100, 300});
  p.t.frames(3);
  EXPECT_EQ(p.plays("flip"), before + 2) << "pressed again: sounds again";
}

TEST(PinballTest, TheServeScoresAtTheDetectorClosesTheLaneAndHidesTheControl) {
  Pinball p;
  // A score other than 0 makes the clearing visible: without it the detector's 100 would leave
  // 140.
  Out::PINBALL_POINTS = 40;
  ASSERT_TRUE(p.serveIntoPlay());
  EXPECT_TRUE(p.plays("serve") == 1);
  EXPECT_TRUE(p.plays("lane") == 1);
  EXPECT_EQ(Out::PINBALL_POINTS, 100) << "the serve cleared the score, the detector gave 100";
  EXPECT_TRUE(p.find("/Tapa")->activeSelf()) << "the lid closes the lane";
  EXPECT_FALSE(p.find("/LaneArrows")->activeSelf());
}

TEST(PinballTest, ABallThatFallsBackIntoTheLaneKeepsTheServeControl) {
  Pinball p;
  p.saque().power = 5000.0f;  // too weak to reach the table
  // The four seconds also give the ball time to roll back and settle, which the position and speed
  // checks below rely on.
  EXPECT_FALSE(p.serveIntoPlay(4.0));
  EXPECT_TRUE(p.serveButton().activeSelf());
  EXPECT_NEAR(p.ball().position().z, -7.65f, 0.1f) << "back at the lane's foot";
  EXPECT_LT(glm::length(p.ball().velocity()), 0.05f);
  // Again a score to be cleared: 170 would mean that the second serve kept the old points.
  Out::PINBALL_POINTS = 70;
  p.saque().power = 10000.0f;
  ASSERT_TRUE(p.serveIntoPlay());
  EXPECT_EQ(Out::PINBALL_POINTS, 100) << "served again: from 0, plus the detector's 100";
}

TEST(PinballTest, TheDetectorIsIgnoredWhileTheServeControlIsOff) {
  Pinball p;
  p.serveButton().setActive(false);
  // Puts the ball right inside the detector, so only the switched-off control can keep it from
  // scoring.
  p.ball().teleport(p.find("/DetectaSaque")->transform().position());
  p.t.frames(5);
  EXPECT_EQ(Out::PINBALL_POINTS, 0);
  EXPECT_FALSE(p.find("/Tapa")->activeSelf());
  EXPECT_TRUE(p.find("/LaneArrows")->activeSelf());
}

TEST(PinballTest, TheDrainEndsTheGameOnceAndTheWinLayerComesThreeSecondsLater) {
  // Started with the help flag on, so that its clearing at the drain can be seen.
  Pinball p(true);
  ASSERT_TRUE(p.serveIntoPlay());
  // The helping kicker over the drain would knock the ball back up.
  if (SceneObject* kicker = p.find("/AjudaInicialKids")) kicker->setActive(false);
  const glm::vec3 drain = p.find("/GameController")->transform().position();
  p.ball().teleport(drain + glm::vec3(0, -0.2f, 0.7f));
  // Takes away the speed left from the serve, which could carry the ball past the drain; from here
  // the slope alone brings it down.
  p.ball().stop();
  Out& out = *p.find("/GameController")->get<Out>();
  for (int f = 0; f < 60 && !out.stopped(); ++f) p.t.frames(1);
  ASSERT_TRUE(out.stopped());
  EXPECT_FALSE(GameHelper::SHOW_HELP) << "cleared at once";
  EXPECT_EQ(p.plays("drain"), 1);
  EXPECT_FALSE(p.find("/Tapa")->activeSelf()) << "the lane opens again";
  // Touching the drain again changes nothing.
  p.ball().teleport(drain + glm::vec3(0, -0.2f, 1.5f));
  p.t.seconds(1.0);
  EXPECT_EQ(p.plays("drain"), 1);
  SceneObject* win = p.find("/Canvas/WinLayer");
  // 1.0 + 1.9 = 2.9 s after the drain the layer must still be hidden; the 0.15 s below makes it
  // 3.05 s, just past the three seconds.
  p.t.seconds(1.9);
  EXPECT_FALSE(win->activeSelf());
  p.t.seconds(0.15);
  EXPECT_TRUE(win->activeSelf());
}

TEST(PinballTest, TheHelpShowsOnlyWithTheHelpFlagAndGoesAtTheFirstTouch) {
  {
    // The inner block ends this table before the next one is built, so two apps never run at once
    // and the reset in the destructor cannot clear the second one's help flag.
    Pinball p(false);
    EXPECT_FALSE(p.find("/Canvas/INIT_HELP")->activeSelf());
  }
  Pinball p(true);
  EXPECT_TRUE(p.find("/Canvas/INIT_HELP")->activeSelf());
  p.t.tap({200, 300});
  EXPECT_FALSE(p.find("/Canvas/INIT_HELP")->activeSelf());
}

TEST(PinballTest, APopupReadsPlusItsPointsInItsColourFadesInTenStepsAndIsGoneAfterOnePointOneSeconds) {
  Pinball p;
  SceneObject* popup =
      showPointsPopup(p.find("/PointsPopup"), {1, 2, 3}, 25, rgba8(255, 200, 0), *p.find("/GameController")->get<Out>());
  ASSERT_NE(popup, nullptr);
  // Turns false once the object is destroyed, so the end of the pop-up can be tested without
  // touching a dangling pointer.
  Ref<SceneObject> ref = popup;
  p.t.frames(1);
  Text3D& text = *popup->get<Text3D>();
  EXPECT_EQ(text.text(), "+25");
  EXPECT_EQ(rounded8(text.color()), rgba8(255, 200, 0, 255));
  EXPECT_EQ(popup->transform().position(), glm::vec3(1, 2, 3)) << "it does not move";
  // With the first frame this is about 0.57 s. Each step lasts 0.1 s and takes 25 off the alpha,
  // so at k = 5 it is 255 - 125 = 130.
  p.t.seconds(0.55);  // the sixth step (k = 5)
  EXPECT_EQ(rounded8(text.color()), rgba8(255, 200, 0, 130));
  p.t.seconds(0.45);  // past the tenth step
  ASSERT_TRUE(ref);
  // Only the alpha is compared: at the last step, k = 9, it is 255 - 225 = 30. The pop-up still
  // exists here, at about 1.02 s.
  EXPECT_EQ(rounded8(ref->get<Text3D>()->color()).a, rgba8(0, 0, 0, 30).a);
  p.t.seconds(0.15);
  EXPECT_FALSE(ref) << "gone after 1.1 s";
  // Without a template: one line from the element asking, the first time only.
  const Out& asker = *p.find("/GameController")->get<Out>();
  EXPECT_EQ(showPointsPopup(nullptr, {}, 5, kWhite, asker), nullptr);
  EXPECT_EQ(showPointsPopup(nullptr, {}, 5, kWhite, asker), nullptr);
  EXPECT_TRUE(Log::claim("\"/GameController\" asked for a points pop-up (+5) without a pop-up template"));
  // Counts the captured lines after both calls, since finding the message once would not show that
  // the second call kept quiet.
  int lines = 0;
  for (const LogLine& l : Log::captured()) lines += l.text.find("without a pop-up template") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// Opened on a phone held sideways and turned upright while the ball is in play.
TEST(PinballTest, TurnedUprightInPlayBothFlippersStayOnScreenAndAnswerTheirHalf) {
  Pinball p(false, 844, 390);
  ASSERT_TRUE(p.serveIntoPlay());
  // Resized only once the ball is in play, so the running game has to adapt, not a freshly built
  // scene.
  p.t.app->resize(390, 844);
  p.t.seconds(4.0);
  for (const char* flipper : {"/PaddleLeft", "/PaddleRight"}) {
    const Rect r = *screenRectOf(*p.find(flipper));
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.max().x <= 390 && r.max().y <= 844) << flipper << " is cut or gone";
  }
  HingeJoint3D& right = *PaddleRight::hinge;
  // On the upright screen the half is 195, so x = 300 is on the right; by the old width of 844 the
  // half would be 422 and the same touch would raise the left flipper.
  Input::touchDown(0, {300, 300});
  p.t.seconds(0.5);
  EXPECT_TRUE(PaddleRight::isHeld());
  EXPECT_GT(right.angle(), 45.0f) << "the right flipper goes up";
  Input::touchUp(0, {300, 300});
  p.t.frames(2);
}
