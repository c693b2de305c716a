// The breakout's scene. The field is in metres, seen by an orthographic
// camera showing 10 m of height: bricks from x = −4.45 to 4.51 and y = −1.6
// to 2.9, the paddle's line at y = −4, walls at x = ±6.35 and y = 3.75, and
// the floor at y = −5. The walls' inner sides at x = ±5.2 are where both
// paddles reach (the easy one's edge at its ±4 travel is at ±5.1; the hard
// one, ±5.5 and 1.2 wide, slides under the wall), so every ball can be caught.
// At 4:3 the camera shows ±6.67 m across: the whole field is in sight from 4:3
// to the widest screens. The canvas over it holds
// the back button, the touch strip's reference, the help panel with the two
// modes and the two result layers.

#include "game/breakout/game6_breakout_scene.h"

#include "game/breakout/ball_script.h"
#include "game/breakout/brick_particles.h"
#include "game/breakout/game6_breakout.h"
#include "game/breakout/paddle_script.h"
#include "game/shared/ball_tag.h"
#include "game/shared/game_helper.h"
#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/touch_script.h"
#include "game/shared/ui_build.h"
#include "game/shared/win_layer.h"
#include "game/shared/stage_build.h"

namespace game {

using namespace engine;

namespace {

constexpr float kWallX = 5.35f;
constexpr float kWallTop = 3.75f;
constexpr float kWallThickness = 0.3f;
constexpr float kFloorY = -5.0f;
constexpr float kModeButton = 320.0f;
// The touch strip's width in canvas units: about the paddle's travel on a 16:9 screen.
constexpr float kStripWidth = 1050.0f;

SceneObject& sprite(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 at, float pixelsPerUnit,
                    int order = 0) {
  return stage::sprite(parent, name, picture, {at, 0.0f}, pixelsPerUnit, order).object();
}

// A solid, fully bouncy, frictionless box: walls, bricks, paddle.
BoxCollider2D& bouncyBox(SceneObject& o, glm::vec2 size) {
  auto& box = o.add<BoxCollider2D>();
  box.setSize(size);
  box.setBounciness(1.0f);
  box.setFriction(0.0f);
  return box;
}

// The wall and floor pictures are 16 pixels square: one metre at this many pixels a metre.
constexpr float kPlainPixelsPerMetre = 16.0f;

// A wall of `size` metres from a 1 m square picture.
void wall(SceneObject& field, const std::string& name, glm::vec2 at, glm::vec2 size) {
  SceneObject& w = sprite(field, name, "breakout/wall", at, kPlainPixelsPerMetre, 6);
  w.transform().setLocalScale({size, 1.0f});
  w.setTag("Border");
  bouncyBox(w, {1.0f, 1.0f});
}

}  // namespace

// The walls, the floor and the paddle whole on every screen, clear of the
// back button: beside the field when wide, above it when tall.
constexpr room::View kView{.background = hex(0x1b2a52),
                           .wide = {.top = 0.02f, .bottom = 0.02f, .left = 0.1f, .right = 0.1f},
                           .tall = {.top = 0.08f, .bottom = 0.03f, .left = 0.02f, .right = 0.02f}};

void buildGame6Breakout(Scene& scene) {
  auto [game, camera, fit] = room::openWorld<Game6_Breakout>(scene, kView);
  fit.setBox({-kWallX - kWallThickness, kFloorY - 0.35f, 0.0f}, {kWallX + kWallThickness, kWallTop + kWallThickness, 0.0f});
  fit.fit();
  // An evening sky: the camera's deep blue with a scatter of soft stars (small
  // sprites cost little to draw, where one picture over the screen costs a lot).
  SceneObject& sky = scene.create("Sky");
  constexpr glm::vec3 kStars[] = {{-12.5f, 3.8f, 0.8f}, {-9.8f, -1.5f, 0.5f}, {-11.2f, -4.1f, 0.6f}, {-7.4f, 4.4f, 0.4f},
                                  {-8.3f, 1.2f, 0.7f},  {-13.6f, 0.3f, 0.5f}, {7.6f, 4.2f, 0.6f},    {9.4f, 0.8f, 0.8f},
                                  {12.1f, 3.1f, 0.5f},  {8.2f, -3.2f, 0.6f},  {11.5f, -1.9f, 0.4f},  {13.4f, -4.4f, 0.7f},
                                  {-3.1f, 4.6f, 0.35f}, {2.6f, 4.7f, 0.35f},  {-1.2f, -2.6f, 0.25f}, {3.4f, -1.9f, 0.25f}};
  for (const glm::vec3& star : kStars) {
    SceneObject& dot = sprite(sky, "Star", "breakout/star", {star.x, star.y}, 160.0f, -10);
    dot.get<SpriteRenderer>()->setColor({1.0f, 1.0f, 1.0f, star.z});
  }

  // The field's world is also the floor's, at a root of its own as the
  // controller's object.
  SceneObject& field = scene.create("Field");
  auto& physics = field.add<PhysicsWorld2D>();
  physics.gravity = {0.0f, 0.0f};
  physics.wholeScene = true;
  // The side walls from below the floor up to the top wall's upper side.
  const float sideTop = kWallTop + kWallThickness / 2.0f, sideBottom = kFloorY - 0.5f;
  const glm::vec2 side{kWallThickness, sideTop - sideBottom};
  wall(field, "WallLeft", {-kWallX, (sideTop + sideBottom) / 2.0f}, side);
  wall(field, "WallRight", {kWallX, (sideTop + sideBottom) / 2.0f}, side);
  wall(field, "WallTop", {0.0f, kWallTop}, {2.0f * kWallX + kWallThickness, kWallThickness});

  // The floor is the controller's object.
  SceneObject& floor = game.object();
  floor.transform().setLocalPosition({0.0f, kFloorY, 0.0f});
  floor.transform().setLocalScale({2.0f * kWallX, 0.5f, 1.0f});
  auto& floorPicture = floor.add<SpriteRenderer>(Resources::sprite("breakout/floor"));
  floorPicture.pixelsPerUnit = kPlainPixelsPerMetre;
  floorPicture.sortingOrder = 1;
  floor.add<BoxCollider2D>().setSize({1.0f, 1.0f});
  game.arrayColors = {kWhite, hex(0xff4d5e), hex(0xffc93c), hex(0x4cd964), hex(0x3fa9ff)};

  SceneObject& bricks = field.createChild("zoneBricks");
  game.zoneBricks = bricks;
  SceneObject& brick = sprite(field, "brickTemplate", "breakout/brick", {0, 0}, 200.0f, 2);
  brick.setTag("Brick");
  bouncyBox(brick, {0.86f, 0.42f});
  brick.add<BrickParticles>().spark = Resources::sprite("breakout/spark");
  brick.setActive(false);
  game.brickTemplate = brick;

  SceneObject& paddle = sprite(field, "Paddle", "breakout/paddle", {0.0f, Paddle_script::kHeight}, 200.0f, 3);
  paddle.setTag("Paddle");
  paddle.add<RigidBody2D>(BodyType2D::Kinematic);
  bouncyBox(paddle, {1.0f, 0.3f});
  auto& paddleScript = paddle.add<Paddle_script>();
  // The keys take the paddle with Space or Enter and slide it with the arrows.
  paddle.add<Focusable>().action = Focusable::Action::Steer;
  paddle.setActive(false);
  game.paddle = paddle;

  // The ball rests on its carrier until the launch.
  SceneObject& carrier = field.createChild("BallCarrier");
  carrier.transform().setLocalPosition({0.0f, -3.45f, 0.0f});
  SceneObject& ball = sprite(carrier, "Ball", "breakout/ball", {0, 0}, 100.0f, 4);
  ball.setTag(kBallTag);
  ball.transform().setLocalScale({0.15f, 0.15f, 1.0f});
  auto& body = ball.add<RigidBody2D>(BodyType2D::Kinematic);
  body.setGravityScale(0.0f);
  body.setFixedRotation(true);
  auto& circle = ball.add<CircleCollider2D>();
  circle.setRadius(1.28f);  // the picture's 256 pixels at 100 a metre
  circle.setBounciness(1.0f);
  circle.setFriction(0.0f);
  ball.add<AudioSource>();
  auto& ballScript = ball.add<Ball_script>();
  room::sounds({
      {ballScript.sfxBrickHit, "breakout/brick_hit"},
      {ballScript.sfxPaddleBorderHit, "breakout/border_hit"},
      {ballScript.sfxPaddele, "breakout/paddle_hit"},
  });
  ballScript.game = game;
  ball.setActive(false);
  game.ball = ball;

  // ---- the canvas ----
  SceneObject& canvas = ui::canvas(scene);
  SceneObject& strip = ui::node(canvas, "PaddleZone", {0, 60}, {kStripWidth, 40}, ui::kBottom);
  paddleScript.referenciaAncho = strip.get<RectTransform>();

  // The help panel: two big pictures, a big slow ball (easy) and a small quick one (hard).
  SceneObject& help = ui::panel(canvas, room::kOpeningHelp, hex(0x0b1430, 0.55f), {0, 0}, {0, 0}, ui::kStretch).object();
  Image& card = ui::image(help, "Card", "breakout/card", {0, -40}, {2 * kModeButton + 180, kModeButton + 110});
  Ref<Game6_Breakout> self(game);
  Ref<SceneObject> helpRef(help);
  Ref<Ball_script> ballRef(ballScript);
  auto pick = [self, helpRef, ballRef](int mode) {
    return [self, helpRef, ballRef, mode]() {
      Game6_Breakout* g = self.get();
      if (!g || !helpRef || !helpRef->activeSelf()) return;
      g->PlayMode(mode);
      helpRef->setActive(false);
      if (Ball_script* b = ballRef.get()) b->Init();
    };
  };
  ui::button(card.object(), "EasyButton", "breakout/mode_easy", {-(kModeButton / 2 + 35), 0}, {kModeButton, kModeButton},
             pick(0));
  ui::button(card.object(), "HardButton", "breakout/mode_hard", {kModeButton / 2 + 35, 0}, {kModeButton, kModeButton}, pick(1));
  ui::spokenHelp(help, "help/breakout", true);
  game.INIT = help;

  ballScript.WinLayer = room::close(canvas);
  game.LoseLayer = buildWinLayer(canvas, {.name = "LoseLayer", .winText = false, .winScore = false});
}

}  // namespace game
