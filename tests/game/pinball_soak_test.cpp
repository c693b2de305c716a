// A soak of the table: many games of serves and random flipper presses. The
// ball never leaves the table, never rests anywhere but the lane's foot and
// the drain, and every game ends at the drain.

#include <gtest/gtest.h>

#include "game/frame/game_helper.h"
#include "game/pinball/game4_kids_pinball_scene.h"
#include "game/pinball/out.h"
#include "game/pinball/saque.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using namespace game;
using testing_support::TestApp;

TEST(PinballSoakTest, TheBallStaysOnTheTableKeepsMovingAndEveryGameEndsAtTheDrain) {
  TestApp t;
  GameHelper::resetForNewRun();
  GameHelper::SHOW_HELP = false;
  installServices();
  Scenes::add("Game4_KidsPinball", buildGame4KidsPinball);
  std::mt19937 rng(99);
  // NUBARO_SOAK_SECONDS plays longer (or shorter) than two simulated minutes.
  const char* asked = std::getenv("NUBARO_SOAK_SECONDS");
  const double total = asked ? std::atof(asked) : 120.0;
  const double dt = 1.0 / 50.0;
  double simulated = 0, longestRest = 0, longestGame = 0;
  int games = 0;
  while (simulated < total) {
    t.app->start("Game4_KidsPinball");
    t.app->frame(dt);
    Out& out = *t.find("/Out")->get<Out>();
    RigidBody3D& ball = *t.find("/Ball")->get<RigidBody3D>();
    Saque& saque = *t.find("/Saque")->get<Saque>();
    SceneObject& serveButton = *t.find("/Canvas/ServeButton");
    double gameTime = 0, resting = 0, nextServe = 0.5;
    bool leftHeld = false, rightHeld = false;
    while (!out.stopped() && gameTime < 300) {
      if (serveButton.activeSelf() && gameTime >= nextServe) {
        saque.clickSaque();
        nextServe = gameTime + 3.0;
      }
      if (std::uniform_real_distribution<double>(0, 1)(rng) < 0.04) {
        const bool left = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
        bool& held = left ? leftHeld : rightHeld;
        const glm::vec2 at{left ? 100.0f : 1180.0f, 300.0f};
        if (held) {
          Input::touchUp(left ? 0 : 1, at);
        } else {
          Input::touchDown(left ? 0 : 1, at);
        }
        held = !held;
      }
      t.app->frame(dt);
      gameTime += dt;
      const glm::vec3 p = ball.position();
      ASSERT_TRUE(p.x > -4.6f && p.x < 4.6f && p.z > -8.7f && p.z < 8.1f && p.y > 0.0f && p.y < 0.76f)
          << "the ball left the table at (" << p.x << ", " << p.y << ", " << p.z << ") in game " << games;
      // A ball held on a raised flipper is the player's doing.
      const bool inLaneFoot = p.x > 3.7f && p.z < -7.0f;
      if (glm::length(ball.velocity()) < 0.2f && !inLaneFoot && !leftHeld && !rightHeld) {
        resting += dt;
      } else {
        resting = 0;
      }
      longestRest = std::max(longestRest, resting);
      ASSERT_LT(resting, 5.0) << "the ball rests at (" << p.x << ", " << p.z << ") in game " << games;
    }
    for (int i : {0, 1}) Input::touchUp(i, {i == 0 ? 100.0f : 1180.0f, 300.0f});
    ASSERT_TRUE(out.stopped()) << "game " << games << " never reached the drain";
    longestGame = std::max(longestGame, gameTime);
    simulated += gameTime;
    ++games;
  }
  RecordProperty("games", games);
  RecordProperty("longest_game_s", static_cast<int>(longestGame));
  RecordProperty("longest_rest_ms", static_cast<int>(longestRest * 1000));
}
