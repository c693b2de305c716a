// The breakout: the 23 layouts, the stored layout (and bad stored values),
// the ball's rules (regulation, paddle hits, the turn away from straight
// paths), the touch strip, easy bricks passed through and hard bricks
// bounced off, a brick counted once, the win and the loss, and whole games
// played with the paddle following the ball.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <variant>

#include "game/breakout/ball_script.h"
#include "game/breakout/breakout_levels.h"
#include "game/breakout/game6_breakout.h"
#include "game/breakout/game6_breakout_scene.h"
#include "game/breakout/paddle_script.h"
#include "game/shared/game_helper.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::Ball_script;
using game::Game6_Breakout;
using game::GameHelper;
using game::Paddle_script;
using testing_support::sized;
using testing_support::TestApp;

namespace {

using Stored = std::variant<std::monostate, int, std::string>;

struct Breakout {
  TestApp t;
  Game6_Breakout* game = nullptr;

  // Opens the scene with a stored layout; `mode` picks a mode on the help
  // panel (none: the panel stays up).
  explicit Breakout(Stored stored = {}, std::optional<int> mode = 0, int w = 1280, int h = 720, uint32_t seed = 1234)
      : t(sized(w, h, seed)) {
    GameHelper::resetForNewRun();
    game::installServices();
    if (auto* i = std::get_if<int>(&stored)) Prefs::setInt("GAME6", *i);
    if (auto* s = std::get_if<std::string>(&stored)) Prefs::setString("GAME6", *s);
    Scenes::add("Game6_Breakout", game::buildGame6Breakout);
    t.app->start("Game6_Breakout");
    t.frames(1);
    game = t.find("/GameController")->get<Game6_Breakout>();
    if (mode) t.click(*mode == 0 ? "/Canvas/INIT_HELP/Card/EasyButton" : "/Canvas/INIT_HELP/Card/HardButton");
  }
  SceneObject* ballObject() { return game->ball.get(); }
  Ball_script& ball() { return *ballObject()->get<Ball_script>(); }
  RigidBody2D& ballBody() { return *ballObject()->get<RigidBody2D>(); }
  SceneObject* paddle() { return game->paddle.get(); }
  SceneObject* bricks() { return t.find("/Field/zoneBricks"); }
  std::vector<SceneObject*> liveBricks() {
    std::vector<SceneObject*> out;
    for (const auto& b : bricks()->children())
      if (b->get<BoxCollider2D>()->enabled()) out.push_back(b.get());
    return out;
  }
  bool active(const std::string& path) { return t.find(path)->activeInHierarchy(); }
  // Screen x of a world x, through the main camera.
  float screenX(float x) { return Camera::main()->worldToScreenPoint({x, 0, 0}).x; }
  // Where a finger on the strip puts the paddle at world x.
  float fingerFor(float x) {
    auto& strip = *paddle()->get<Paddle_script>();
    const float boundary = GameHelper::DIFICULTAD != 0 ? 5.5f : 4.0f;
    return strip.stripLeft() + (x + boundary) / (2 * boundary) * (strip.stripRight() - strip.stripLeft());
  }
  // Where the paddle should meet the falling ball to send it at a brick
  // still standing: under the ball, off its centre by the hit factor that
  // points the ball at the lowest brick (as an older child aims).
  float aim() {
    const glm::vec2 at = glm::vec2(ballObject()->transform().position());
    if (!ballObject()->activeSelf()) return 0.0f;
    if (at.y > -2.5f || ballBody().velocity().y > 0) return at.x;
    glm::vec2 target{0, 10};
    for (SceneObject* brick : liveBricks()) {
      const glm::vec2 p = glm::vec2(brick->transform().position());
      if (p.y < target.y) target = p;
    }
    const float factor = std::clamp((target.x - at.x) / (target.y + 3.8f), -0.45f, 0.45f);
    return at.x - factor * ball().paddleWidth();
  }
  // Moves the paddle with a finger, every frame, for `seconds`, to meet the
  // ball (aimed at a brick, or held right under it).
  void follow(double seconds, bool underTheBall = false) {
    Input::touchDown(0, {fingerFor(0), 40});
    t.frames(1);
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      const float x = underTheBall ? ballObject()->transform().position().x : aim();
      Input::touchMove(0, {fingerFor(x), 40});
      t.frames(1);
      if (active("/Canvas/WinLayer") || active("/Canvas/LoseLayer")) break;
    }
    Input::touchUp(0, {fingerFor(0), 40});
    t.frames(1);
  }
};

}  // namespace

TEST(BreakoutTest, EveryLayoutHoldsTheBricksItIsMeantToAndBuildsThem) {
  int fewest = 100;
  std::vector<int> full;
  for (int l = 0; l < game::breakout::kLayouts; ++l) {
    int n = 0;
    for (int code : game::breakout::LEVELS[static_cast<size_t>(l)]) {
      EXPECT_GE(code, 0);
      EXPECT_LE(code, 4);
      n += code != 0;
    }
    EXPECT_EQ(n, game::breakout::kLayoutBricks[static_cast<size_t>(l)]) << "layout " << l;
    fewest = std::min(fewest, n);
    if (n == 100) full.push_back(l);
  }
  EXPECT_EQ(fewest, 47);
  EXPECT_EQ(full, (std::vector<int>{5, 15, 17, 18, 20, 22}));
  for (int l : {0, 6, 22}) {
    Breakout b(l, 1);
    EXPECT_EQ(b.game->TOTAL_BRICKS, game::breakout::kLayoutBricks[static_cast<size_t>(l)]);
    EXPECT_EQ(b.bricks()->childCount(), static_cast<size_t>(b.game->TOTAL_BRICKS));
  }
  // Layout 0's first brick is cell 3 (row 0, column 3), blue-coded 4, solid in hard mode.
  Breakout b(0, 1);
  SceneObject* first = b.bricks()->child(0);
  EXPECT_NEAR(first->transform().localPosition().x, 3 * 0.896f - 4.0f, 1e-5f);
  EXPECT_NEAR(first->transform().localPosition().y, 2.65f, 1e-5f);
  EXPECT_EQ(first->get<SpriteRenderer>()->color(), b.game->arrayColors[4]);
  EXPECT_FALSE(first->get<BoxCollider2D>()->isTrigger());
}

TEST(BreakoutTest, AStoredLayoutOutOfRangeOrNotANumberPlaysLayoutZeroWithALogLine) {
  const std::pair<Stored, const char*> cases[] = {
      {23, "; playing layout 0"}, {-1, "; playing layout 0"}, {std::string("x"), "\"GAME6\" holds the text \"x\""}};
  for (const auto& [bad, line] : cases) {
    Breakout b(bad, 0);
    EXPECT_EQ(b.game->level(), 0);
    EXPECT_EQ(b.game->TOTAL_BRICKS, 72);
    EXPECT_TRUE(Log::claim(line)) << "no log line: " << line;
  }
  Breakout good(22, 0);
  EXPECT_EQ(good.game->level(), 22);
  good.game->NextLevel();
  EXPECT_EQ(Prefs::getInt("GAME6", -1), 0);  // after the last comes the first
}

TEST(BreakoutTest, TheSpeedIsKeptBetweenThreeAndFive) {
  struct Case {
    glm::vec2 in;
    float out;
  };
  for (const Case& c : {Case{{2.99f, 0}, 5}, Case{{3, 0}, 3}, Case{{0, 5}, 5}, Case{{5.01f, 0}, 5}, Case{{-3, 4}, 5},
                        Case{{0, 0}, 0}, Case{{1e-6f, 0}, 0}, Case{{30, -40}, 5}}) {
    const glm::vec2 v = Ball_script::regulated(c.in, 5.0f);
    EXPECT_NEAR(glm::length(v), c.out, 1e-5f) << c.in.x << "," << c.in.y;
    if (c.out > 0) {
      EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(c.in)), 1.0f, 1e-5f);
    }
  }
}

TEST(BreakoutTest, APaddleHitSetsTheDirectionAndNoPathStaysStraight) {
  // Where the ball meets the paddle, and what the turn rule makes of it.
  EXPECT_FLOAT_EQ(Ball_script::hitFactor({1.0f, -3.8f}, {0.0f, -4.0f}, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(Ball_script::hitFactor({-0.29f, -3.8f}, {0.0f, -4.0f}, 1.45f), -0.2f);
  struct Case {
    glm::vec2 in, out;
  };
  for (const Case& c :
       {Case{{0, 150}, {1, 150}}, Case{{0.49f, -5}, {1, -5}}, Case{{-0.5f, 3}, {-0.5f, 3}}, Case{{-4, 0.2f}, {-4, 1}},
        Case{{0.1f, 0.1f}, {1, 1}}, Case{{2, -0.5f}, {2, -0.5f}}, Case{{3, 4}, {3, 4}}}) {
    EXPECT_EQ(Ball_script::unstraightened(c.in), c.out) << c.in.x << "," << c.in.y;
  }
  // A centre hit in play: (0, 150) turned to (1, 150), then brought to 5 before the ball moves on.
  Breakout b(0, 0);
  b.t.seconds(1.2);
  RigidBody2D& ball = b.ballBody();
  ball.teleport({0.0f, -3.3f});
  ball.setVelocity({0.0f, -5.0f});
  for (int i = 0; i < 30 && ball.velocity().y < 0; ++i) b.t.frames(1);
  EXPECT_NEAR(ball.velocity().x, 1.0f, 0.01f);  // off the paddle at `speed`...
  EXPECT_NEAR(ball.velocity().y, 150.0f, 0.01f);
  b.t.frames(2);
  EXPECT_NEAR(glm::length(ball.velocity()), 5.0f, 0.05f);  // ...and cruising from the next step
  EXPECT_NEAR(ball.velocity().x / ball.velocity().y, 1.0f / 150.0f, 0.001f);
  EXPECT_TRUE(b.t.played("paddle_hit"));
}

TEST(BreakoutTest, TheBallLaunchesOneSecondAfterAModeIsPickedAndEachModeHasItsSizes) {
  {
    Breakout b(0, 0);
    EXPECT_FALSE(b.active("/Canvas/INIT_HELP"));
    EXPECT_EQ(GameHelper::DIFICULTAD, 0);
    EXPECT_FLOAT_EQ(b.ball().paddleWidth(), 2.0f);
    EXPECT_FLOAT_EQ(b.paddle()->transform().localScale().x, 2.2f);
    EXPECT_FLOAT_EQ(b.ballObject()->transform().localScale().x, 0.15f);
    b.t.seconds(0.9);
    EXPECT_EQ(b.ballBody().bodyType(), BodyType2D::Kinematic);
    EXPECT_EQ(b.ballObject()->parent(), b.t.find("/Field/BallCarrier"));
    b.t.seconds(0.3);
    EXPECT_EQ(b.ballBody().bodyType(), BodyType2D::Dynamic);
    EXPECT_EQ(b.ballObject()->parent(), nullptr);
    EXPECT_GT(b.ballBody().velocity().y, 0.0f);
    EXPECT_NEAR(glm::length(b.ballBody().velocity()), 5.0f, 0.05f);
  }
  Breakout hard(0, 1);
  EXPECT_EQ(GameHelper::DIFICULTAD, 1);
  EXPECT_FLOAT_EQ(hard.ball().paddleWidth(), 1.45f);
  EXPECT_FLOAT_EQ(hard.paddle()->transform().localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(hard.ballObject()->transform().localScale().x, 0.1f);
  EXPECT_NEAR(hard.ballObject()->transform().position().y, -3.5f, 1e-5f);
}

TEST(BreakoutTest, TheStripMapsOntoThePaddlesTravelInEachMode) {
  for (int mode : {0, 1}) {
    Breakout b(0, mode);
    auto& paddle = *b.paddle()->get<Paddle_script>();
    const float boundary = mode == 0 ? 4.0f : 5.5f;
    b.t.frames(1);
    EXPECT_NEAR(paddle.stripRight() - paddle.stripLeft(), 1050.0f * 1280.0f / 1920.0f, 0.5f);
    struct Case {
      float touchX, paddleX;
    };
    const float mid = (paddle.stripLeft() + paddle.stripRight()) / 2;
    for (const Case& c : {Case{paddle.stripLeft() - 50, -boundary}, Case{0, -boundary}, Case{paddle.stripRight() + 1, boundary},
                          Case{1280, boundary}, Case{mid, 0}}) {
      b.t.tap({c.touchX, 300}, 3);
      EXPECT_NEAR(b.paddle()->transform().position().x, c.paddleX, 1e-3f) << "mode " << mode << " x " << c.touchX;
      EXPECT_NEAR(b.paddle()->transform().position().y, -4.0f, 1e-5f);
    }
  }
}

TEST(BreakoutTest, EasyBricksLetTheBallThroughAndHardBricksBounceIt) {
  // Straight up column 0 of layout 3 (bricks in rows 0 to 9 but for none): in
  // easy mode it clears them all on its way; in hard mode only the lowest.
  for (int mode : {0, 1}) {
    Breakout b(3, mode);
    b.t.seconds(1.2);
    const int before = b.game->BREAK_BRICKS;
    RigidBody2D& ball = b.ballBody();
    ball.teleport({-4.0f, -2.2f});
    ball.setVelocity({0.6f, 4.9f});
    b.t.seconds(mode == 0 ? 0.9 : 0.35);  // easy: up into the top rows; hard: back down from the lowest
    const int cleared = b.game->BREAK_BRICKS - before;
    if (mode == 0) {
      EXPECT_GE(cleared, 5) << "easy";
      EXPECT_GT(ball.velocity().y, 0.0f);
    } else {
      EXPECT_EQ(cleared, 1) << "hard";
      EXPECT_LT(ball.velocity().y, 0.0f);
    }
    EXPECT_TRUE(b.t.played("brick_hit"));
  }
}

TEST(BreakoutTest, ABrickTouchedTwiceCountsOnce) {
  Breakout b(6, 0);
  b.t.seconds(1.2);
  SceneObject* brick = b.liveBricks().front();
  Collider2D& box = *brick->get<BoxCollider2D>();
  const int before = b.game->BREAK_BRICKS;
  b.ball().onTriggerEnter2D(box);
  b.ball().onTriggerEnter2D(box);
  Collision2D hit{Ref<Collider2D>(box), Ref<SceneObject>(brick), {}, {}};
  b.ball().onCollisionEnter2D(hit);
  EXPECT_EQ(b.game->BREAK_BRICKS, before + 1);
  EXPECT_FALSE(brick->get<SpriteRenderer>()->enabled());
  Ref<SceneObject> gone(brick);
  b.t.seconds(1.1);
  EXPECT_FALSE(gone);
}

TEST(BreakoutTest, AWinStoresTheNextLayoutEvenIfTheBallThenReachesTheFloor) {
  Breakout b(6, 0);
  b.t.seconds(1.2);
  for (SceneObject* brick : b.liveBricks()) b.ball().onTriggerEnter2D(*brick->get<BoxCollider2D>());
  EXPECT_TRUE(b.game->_STOP_GAME);
  EXPECT_EQ(Prefs::getInt("GAME6", -1), 7);
  EXPECT_FALSE(GameHelper::SHOW_HELP);
  // The ball drops to the floor: it goes, and the win still comes.
  b.ballBody().teleport({0.0f, -4.5f});
  b.ballBody().setVelocity({0.6f, -5.0f});
  b.t.seconds(0.3);
  EXPECT_FALSE(b.ballObject()->activeSelf());
  b.t.seconds(0.8);
  EXPECT_TRUE(b.active("/Canvas/WinLayer"));
  EXPECT_FALSE(b.active("/Canvas/LoseLayer"));
  EXPECT_EQ(Prefs::getInt("GAME6", -1), 7);
}

TEST(BreakoutTest, ALossKeepsTheLayoutAndBringsTheModeChoiceBack) {
  Breakout b(4, 1);
  b.t.seconds(1.2);
  b.ballBody().teleport({2.0f, -4.5f});
  b.ballBody().setVelocity({0.6f, -5.0f});
  b.t.seconds(0.3);
  EXPECT_FALSE(b.ballObject()->activeSelf());
  EXPECT_TRUE(GameHelper::SHOW_HELP);
  EXPECT_FALSE(b.active("/Canvas/LoseLayer"));
  b.t.seconds(0.8);
  EXPECT_TRUE(b.active("/Canvas/LoseLayer"));
  EXPECT_FALSE(b.active("/Canvas/WinLayer"));
  EXPECT_EQ(Prefs::getInt("GAME6", -1), 4);
  // Playing again: the same layout, the mode choice first.
  b.t.app->start("Game6_Breakout");
  b.t.frames(2);
  b.game = b.t.find("/GameController")->get<Game6_Breakout>();
  EXPECT_TRUE(b.active("/Canvas/INIT_HELP"));
  EXPECT_FALSE(b.t.find("/Field/Paddle")->activeSelf());
  EXPECT_EQ(b.game->level(), 4);
  // After a win the next game starts at once, in the same mode.
  GameHelper::SHOW_HELP = false;
  b.t.app->start("Game6_Breakout");
  b.t.frames(2);
  b.game = b.t.find("/GameController")->get<Game6_Breakout>();
  EXPECT_FALSE(b.active("/Canvas/INIT_HELP"));
  EXPECT_TRUE(b.t.find("/Field/Paddle")->activeSelf());
  EXPECT_FLOAT_EQ(b.t.find("/Field/Paddle")->transform().localScale().x, 1.2f);
  b.t.seconds(1.2);
  EXPECT_EQ(b.ballBody().bodyType(), BodyType2D::Dynamic);
}

TEST(BreakoutTest, TheBallNeverLeavesTheFieldNorPassesThroughThePaddle) {
  Breakout b(18, 1, 1024, 768, 99);
  b.t.seconds(1.1);
  for (int f = 0; f < 60 * 40 && b.ballObject()->activeSelf(); ++f) {
    // The paddle sweeps to and fro under the ball's line, fast, as a child's finger does.
    const float x = 5.5f * std::sin(static_cast<float>(f) * 0.21f);
    Input::touchMove(0, {b.screenX(x), 40});
    if (f == 0) Input::touchDown(0, {b.screenX(x), 40});
    b.t.frames(1);
    const glm::vec3 p = b.ballObject()->transform().position();
    ASSERT_LT(std::abs(p.x), 5.2f) << "frame " << f;
    ASSERT_LT(p.y, 3.6f) << "frame " << f;
    // Below the paddle's top only where the paddle is not.
    const glm::vec3 paddle = b.paddle()->transform().position();
    if (p.y < -4.0f) {
      ASSERT_GT(std::abs(p.x - paddle.x), 0.55f) << "through the paddle at frame " << f;
    }
  }
}

TEST(BreakoutTest, AGameWonWithThePaddleFollowingTheBall) {
  Breakout b(6, 0, 1280, 720, 5);
  b.follow(240.0);
  EXPECT_EQ(b.game->BREAK_BRICKS, 47);
  EXPECT_TRUE(b.active("/Canvas/WinLayer"));
  EXPECT_FALSE(b.active("/Canvas/LoseLayer"));
  EXPECT_EQ(Prefs::getInt("GAME6", -1), 7);
  EXPECT_TRUE(b.t.played("win"));
}

// A paddle kept right under the ball sends it straight back up each time; a
// path that misses every brick would repeat for ever but for the nudge.
TEST(BreakoutTest, APaddleHeldUnderTheBallClearsTheLevelAtEveryShape) {
  for (const auto& [w, h] : {std::pair{2400, 1080}, {1080, 1920}, {1170, 2532}, {768, 1024}}) {
    Breakout b(0, 0, w, h);
    const int total = b.game->TOTAL_BRICKS;
    b.follow(180.0, true);
    EXPECT_EQ(b.game->BREAK_BRICKS, total) << w << "x" << h;
    EXPECT_TRUE(b.active("/Canvas/WinLayer")) << w << "x" << h;
  }
}
