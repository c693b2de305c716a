// The maze's scene on the 1920×1080 reference layout. The controller sizes
// and places the board, the ball and the goal for the screen (game7_maze.cpp);
// this file builds the pieces and the fixed controls: the back and help
// buttons and the progress bar down the left edge, and the card with the two
// ways to steer over the middle of the board until one is picked.

#include "game/maze/game7_maze_scene.h"

#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/touch_script.h"
#include "game/shared/ui_build.h"
#include "game/maze/ball_trigger.h"
#include "game/maze/game7_maze.h"
#include "game/maze/tilt_choice.h"

namespace game {

using namespace engine;

namespace {

// A canvas unit is a centimetre of the physics world: a cell (about 100
// canvas units) is about a metre.
constexpr float kCanvasUnitsPerMetre = 100.0f;
constexpr float kBarTop = 400.0f;         // canvas units below the top edge
constexpr float kBarBottomRoom = 330.0f;  // above the bottom edge: the goal's row and a margin
constexpr float kModeButton = 300.0f;

// A static wall piece of the goal's nook: a hedge with a box collider.
void nookWall(SceneObject& meta, const std::string& name) {
  Image& hedge = ui::image(meta, name, "maze/hedge", {0, 0}, {100, 20});
  hedge.raycastTarget = false;
  hedge.object().add<BoxCollider2D>();
}

// The cell template: a wall block, its shadow and the dot.
SceneObject& cellTemplate(SceneObject& canvas, Game7_Maze& game, AudioSource& player) {
  SceneObject& field = ui::node(canvas, "field2d", {0, 0}, {100, 100});
  Image& block = ui::image(field, "Bloque", "maze/hedge", {0, 0}, {0, 0}, ui::kStretch);
  block.raycastTarget = false;
  block.object().add<BoxCollider2D>();
  Image& shadow = ui::panel(field, "Sombra", hex(0x24461a, 0.35f), {0, 0}, {0, 0}, ui::kStretch);
  shadow.raycastTarget = false;
  Image& dot = ui::image(field, "center", "maze/dot", {0, 0}, {40, 40});
  dot.raycastTarget = false;
  dot.object().add<BoxCollider2D>().setTrigger(true);
  auto& eater = dot.object().add<BallTrigger>();
  eater.audioSrc = player;
  eater.soundEat = ui::sound("maze/eat");
  eater.game = Ref<Game7_Maze>(&game);
  field.setActive(false);
  game.field2d = field;
  return field;
}

void goal(SceneObject& canvas, Game7_Maze& game) {
  SceneObject& meta = ui::node(canvas, "META", {0, 0}, {150, 100});
  Image& star = ui::image(meta, "Star", "maze/star", {0, 0}, {85, 85});
  star.raycastTarget = false;
  for (const char* wall : {"PocketTop", "PocketBottom", "PocketBack"}) nookWall(meta, wall);
  Image& fence = ui::image(meta, "barrera", "maze/fence", {0, 0}, {30, 100});
  fence.raycastTarget = false;
  fence.object().add<BoxCollider2D>();
  SceneObject& blast = ui::node(meta, "Explosion", {0, 0}, {100, 100});
  auto& bits = blast.add<ParticleSystem>();
  bits.burstOnEnable = 45;
  bits.direction = 90.0f;
  bits.spread = 180.0f;
  bits.speed = {350.0f, 950.0f};
  bits.gravity = 1400.0f;
  bits.drag = 2.5f;
  bits.lifetime = {0.7f, 1.3f};
  bits.size = {14.0f, 30.0f};
  bits.fadeTime = 0.4f;
  bits.colors = {hex(0xa0642d), hex(0xc98a4b), hex(0xffd23f), hex(0xfff3b0), hex(0x7cc35b)};
  blast.setActive(false);
  game.META = meta;
}

void ballObject(SceneObject& canvas, Game7_Maze& game) {
  Image& picture = ui::image(canvas, "ball", "maze/ball", {0, 0}, {72, 72});
  picture.raycastTarget = false;
  SceneObject& ball = picture.object();
  ball.setTag("Player");
  auto& body = ball.add<RigidBody2D>(BodyType2D::Dynamic);
  body.setGravityScale(0.0f);
  body.setLinearDamping(5.0f);  // rolls on grass: it stops soon when nothing pulls
  body.setAngularDamping(2.0f);
  auto& circle = ball.add<CircleCollider2D>();
  circle.setFriction(0.1f);
  circle.setBounciness(0.2f);
  auto& spring = ball.add<TargetJoint2D>();
  spring.frequency = 5.0f;
  spring.dampingRatio = 0.9f;
  // While the ball rolls, the arrows are its own; the keys' highlight moves with Tab.
  ball.add<KeysForGame>().keys = {"Left", "Right", "Up", "Down"};
  ball.setActive(false);
  game.ball = ball;
}

void progressBar(SceneObject& canvas, Game7_Maze& game) {
  // Down the left edge, under the help button, above the goal's row.
  constexpr ui::Anchor kLeftEdge{{0, 0}, {0, 1}, {0.5f, 0.5f}};
  SceneObject& bar =
      ui::node(canvas, "Progress", {115, (kBarBottomRoom - kBarTop) / 2.0f}, {70, -(kBarTop + kBarBottomRoom)}, kLeftEdge);
  ui::image(bar, "Track", "maze/bar_track", {0, 0}, {0, 0}, ui::kStretch).raycastTarget = false;
  Image& fill = ui::image(bar, "marcador", "maze/bar_fill", {0, 0}, {-20, -20}, ui::kStretch);
  fill.raycastTarget = false;
  fill.setFilled(FillMethod::Vertical, 0);
  fill.setFillAmount(0.0f);
  Image& seed = ui::image(bar, "Dot", "maze/dot", {0, -20}, {60, 60}, ui::kTop);
  seed.raycastTarget = false;
  game.marcador = fill;
  // Tall, the maze and its goal are a band across the middle of the screen:
  // the bar lies across the top instead, turned a quarter (filling from the
  // left, its dot at the right end), between the back button and the right edge.
  Ref<SceneObject> self(bar);
  ui::onShape(bar, [self](bool tall, glm::vec2 canvasSize) {
    if (!self) return;
    if (tall) {
      constexpr float kFromLeft = 240.0f, kFromRight = 60.0f;
      const float length = canvasSize.x - kFromLeft - kFromRight;
      ui::place(*self, {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}}, {(kFromLeft - kFromRight) / 2.0f, -115.0f}, {70, length});
      self->transform().setLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
    } else {
      ui::place(*self, {{0, 0}, {0, 1}, {0.5f, 0.5f}}, {115, (kBarBottomRoom - kBarTop) / 2.0f},
                {70, -(kBarTop + kBarBottomRoom)});
      self->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
  });
}

// The card with the two ways to steer (a finger; tilting, or the arrow keys
// on a computer); a choice starts play and puts it away.
void modeCard(SceneObject& canvas, Game7_Maze& game) {
  Image& card = ui::image(canvas, room::kOpeningHelp, "maze/card", {0, 0}, {2 * kModeButton + 160, kModeButton + 100});
  SceneObject& cardObject = card.object();
  Ref<Game7_Maze> self(game);
  Ref<SceneObject> cardRef(cardObject);
  auto pick = [self, cardRef](int mode) {
    return [self, cardRef, mode]() {
      if (Game7_Maze* g = self.get()) g->Init(mode);
      if (SceneObject* c = cardRef.get()) c->setActive(false);
    };
  };
  ui::button(cardObject, "TouchButton", "maze/mode_touch", {-(kModeButton / 2 + 30), 0}, {kModeButton, kModeButton}, pick(0));
  Button& tilt =
      ui::button(cardObject, "TiltButton", "maze/mode_tilt", {kModeButton / 2 + 30, 0}, {kModeButton, kModeButton}, pick(1));
  auto& picture = tilt.object().add<TiltChoice>();
  picture.tiltPicture = Resources::sprite("maze/mode_tilt");
  picture.keysPicture = Resources::sprite("maze/mode_keys");
  ui::spokenHelp(cardObject, "help/maze");
}

}  // namespace

void buildGame7Maze(Scene& scene) {
  auto& game = room::open<Game7_Maze>(scene);
  SceneObject& canvas = game.object();
  AudioSource& player = *canvas.get<AudioSource>();
  auto& physics = canvas.add<PhysicsWorld2D>();
  physics.unitsPerMetre = kCanvasUnitsPerMetre;
  physics.gravity = {0.0f, 0.0f};                // seen from above: the ball rolls only when pulled or tilted
  canvas.add<BoxCollider2D>().setTrigger(true);  // the goal, placed by the layout

  ui::image(canvas, "Background", "maze/background", {0, 0}, {0, 0}, ui::kStretch).raycastTarget = false;
  SceneObject& shadows = ui::node(canvas, "boardSombra", {0, 0}, {1300, 1100});
  shadows.add<GridLayout>();
  SceneObject& cells = ui::node(canvas, "board", {0, 0}, {1300, 1100});
  cells.add<GridLayout>();
  game.boardSombra = shadows;
  game.board = cells;
  cellTemplate(canvas, game, player);
  goal(canvas, game);
  ballObject(canvas, game);
  progressBar(canvas, game);

  Ref<Game7_Maze> self(game);
  ui::button(
      canvas, "HelpButton", "maze/help", {40, -220}, {150, 150},
      [self]() {
        if (Game7_Maze* g = self.get()) g->OnClickHelp();
      },
      ui::kTopLeft);
  modeCard(canvas, game);
  game.WinLayer = room::close(canvas);

  room::sounds({
      {game.soundTouch, "maze/touch"},
      {game.soundExplosion, "maze/explosion"},
      {game.soundComplete, "maze/complete"},
  });
}

}  // namespace game
