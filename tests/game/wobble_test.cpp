// The wrong-drop wobble: its angles, timing, key and the piece going away.

#include <gtest/gtest.h>

#include "game/shared/wobble.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

TEST(WobbleTest, SwingsSevenDegreesEachSideAndFinishesAfterNineTenths) {
  TestApp t;
  t.loadBuilt("Wobble", [](Scene& s) { s.create("Piece"); });
  SceneObject* piece = t.find("/Piece");
  bool done = false;
  game::wobbleStep(*piece, true, -7, 0, [&] { done = true; });
  EXPECT_TRUE(tweens().isRunning("RotateErrorPiece"));
  auto signedAngle = [&] {
    const float a = game::screenAngle(*piece);
    // Folds the upper half of the circle to negative angles, so 353 reads as -7 and compares with
    // the marks.
    return a > 180 ? a - 360 : a;
  };
  // Ends of each turn, in frames: 6 (−7°), 18 (+7°), 30 (−7°), 42 (+7°), 54 (−7°).
  struct Mark {
    int frames;
    float angle;
  };
  int at = 0;
  for (const Mark& m : {Mark{6, -7}, Mark{18, 7}, Mark{30, -7}, Mark{42, 7}}) {
    // Marks count from the start, so only the difference is played: 6 frames, then 12 for each
    // later turn.
    t.frames(m.frames - at);
    at = m.frames;
    EXPECT_NEAR(signedAngle(), m.angle, 0.01) << "after " << m.frames << " frames";
    EXPECT_FALSE(done);
  }
  t.frames(54 - at);
  EXPECT_NEAR(signedAngle(), -7, 0.01);
  EXPECT_TRUE(done);
}

TEST(WobbleTest, NothingFollowsWhenThePieceIsGone) {
  TestApp t;
  t.loadBuilt("Wobble", [](Scene& s) { s.create("Piece"); });
  bool done = false;
  game::wobbleStep(*t.find("/Piece"), true, -7, 0, [&] { done = true; });
  // Ten frames end inside the second turn (6 to 18), so the piece goes in mid-swing.
  t.frames(10);
  destroy(t.find("/Piece"));
  // The whole wobble takes 54 frames, so 60 more leave time for a leftover callback to show
  // itself.
  t.frames(60);
  EXPECT_FALSE(done);
  EXPECT_EQ(tweens().count(), 0u);
}
