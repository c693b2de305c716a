// A soak of the table: 2,000 simulated seconds of games, in eight shards of
// 250 s that ctest runs side by side, each with its own random serves and
// flipper presses. The ball never leaves the table, never rests longer than
// 5 s anywhere but the lane's foot and the drain (a ball held on a raised
// flipper is the player's doing), and every game ends at the drain.
// NUBARO_SOAK_SECONDS sets another total.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "game/shared/game_helper.h"
#include "game/pinball/game4_kids_pinball_scene.h"
#include "game/pinball/out.h"
#include "game/pinball/saque.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using namespace game;
using testing_support::TestApp;

namespace {
constexpr int kShards = 8;
constexpr double kTotalSeconds = 2000.0;
}  // namespace

class PinballSoakTest : public ::testing::TestWithParam<int> {};

TEST_P(PinballSoakTest, TheBallStaysOnTheTableKeepsMovingAndEveryGameEndsAtTheDrain) {
  const int shard = GetParam();
  TestApp t(testing_support::sized(1280, 720, 1000u + static_cast<uint32_t>(shard)));
  GameHelper::resetForNewRun();
  GameHelper::SHOW_HELP = false;
  installServices();
  Scenes::add("Game4_KidsPinball", buildGame4KidsPinball);
  std::mt19937 rng(static_cast<uint32_t>(99 + shard));
  const char* asked = std::getenv("NUBARO_SOAK_SECONDS");
  const double total = (asked ? std::atof(asked) : kTotalSeconds) / kShards;
  const double dt = Time::fixedDelta();
  double simulated = 0, longestRest = 0, longestGame = 0;
  int games = 0;
  while (simulated < total) {
    t.app->start("Game4_KidsPinball");
    t.app->frame(dt);
    Out& out = *t.find("/GameController")->get<Out>();
    RigidBody3D& ball = *t.find("/Ball")->get<RigidBody3D>();
    Saque& saque = *t.find("/Saque")->get<Saque>();
    SceneObject& serveButton = *t.find("/Canvas/ServeButton");
    double gameTime = 0, resting = 0, nextServe = 0.5;
    bool held[2] = {false, false};
    const glm::vec2 side[2] = {{100.0f, 300.0f}, {1180.0f, 300.0f}};
    while (!out.stopped() && gameTime < 600) {
      if (serveButton.activeSelf() && gameTime >= nextServe) {
        saque.clickSaque();
        nextServe = gameTime + 3.0;
      }
      if (std::uniform_real_distribution<double>(0, 1)(rng) < 0.04) {
        const int s = std::uniform_int_distribution<int>(0, 1)(rng);
        if (held[s]) {
          Input::touchUp(s, side[s]);
        } else {
          Input::touchDown(s, side[s]);
        }
        held[s] = !held[s];
      }
      t.app->frame(dt);
      gameTime += dt;
      const glm::vec3 p = ball.position();
      ASSERT_TRUE(p.x > -4.6f && p.x < 4.6f && p.z > -8.7f && p.z < 8.1f && p.y > 0.0f && p.y < 0.76f)
          << "the ball left the table at (" << p.x << ", " << p.y << ", " << p.z << ") in game " << games;
      const bool inLaneFoot = p.x > 3.7f && p.z < -7.0f;
      if (glm::length(ball.velocity()) < 0.2f && !inLaneFoot && !held[0] && !held[1]) {
        resting += dt;
      } else {
        resting = 0;
      }
      longestRest = std::max(longestRest, resting);
      ASSERT_LE(resting, 5.0 + dt) << "the ball rests at (" << p.x << ", " << p.z << ") in game " << games;
    }
    for (int s : {0, 1}) {
      if (held[s]) Input::touchUp(s, side[s]);
    }
    ASSERT_TRUE(out.stopped()) << "game " << games << " never reached the drain";
    longestGame = std::max(longestGame, gameTime);
    simulated += gameTime;
    ++games;
  }
  RecordProperty("games", games);
  RecordProperty("longest_game_s", static_cast<int>(longestGame));
  RecordProperty("longest_rest_ms", static_cast<int>(longestRest * 1000));
}

INSTANTIATE_TEST_SUITE_P(Shards, PinballSoakTest, ::testing::Range(0, kShards));
