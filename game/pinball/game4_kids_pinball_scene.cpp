// The children's pinball table: its frame, walls, lane, flippers, ball,
// drain and screen (see table_builder.h for its measures). Every corner the
// ball can reach slopes away, so it never comes to rest anywhere but the
// lane's foot and the drain.

#include "game/pinball/game4_kids_pinball_scene.h"

#include <string>
#include <vector>

#include "game/shared/ball_tag.h"
#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/stage_build.h"
#include "game/shared/ui_build.h"
#include "game/pinball/detecta_saque.h"
#include "game/pinball/generic_component.h"
#include "game/pinball/kids_table.h"
#include "game/pinball/out.h"
#include "game/pinball/paddles.h"
#include "game/pinball/saque.h"
#include "game/pinball/table_builder.h"
#include "game/pinball/table_pieces.h"
#include "game/pinball/txt_points_script.h"

namespace game {

using namespace engine;
using namespace table;

namespace {

// From the player's end, a little above. Wide, the counter has a band above
// the table and the back and serve buttons stand beside it; tall, the counter
// and the back button have a band above it, the serve button and the help
// one below it.
constexpr room::View kView{.position = {kCentreX, 15.5f, -18.5f},
                           .tilt = 39.0f,
                           .perspective = true,
                           .background = hex(0x9fdcff),
                           .wide = {.top = 0.15f, .bottom = 0.01f, .left = 0.1f, .right = 0.19f},
                           .tall = {.top = 0.07f, .bottom = 0.25f, .left = 0.02f, .right = 0.02f}};

}  // namespace

void buildGame4KidsPinball(Scene& scene) {
  // The controller's object is the drain, at the foot of the table.
  auto [out, camera, fit] = room::openWorld<Out>(scene, kView, room::Touches::None);
  fit.aim = true;
  for (float x : {kFieldLeft - 0.3f, kOuterRight + 0.3f})
    for (float z : {kBottom - 0.2f, kTopArcZ + kArcRadius + 0.3f})
      for (float y : {0.0f, kWallHeight}) fit.bounds.push_back({x, y, z});
  stage::sun(scene, {0.35f, -1.0f, 0.55f});

  TableBuilder t(scene);
  const ClipPtr bounce = ui::sound("pinball/bounce");

  // ---- the table: its body (the floor, which the flippers hang from), field and frame ----
  SceneObject& table = scene.create("Table");
  table.transform().setLocalPosition({0, -0.25f, 0});
  auto& floorBox = table.add<BoxCollider3D>();
  floorBox.setSize({12.0f, 0.5f, 20.0f});
  floorBox.setFriction(0.3f);
  auto& tableBody = table.add<RigidBody3D>();
  tableBody.setBodyType(BodyType3D::Static);
  // The frame round the field: four strips, so no pixel is painted twice.
  SceneObject& frame = scene.create("Frame");
  struct Strip {
    glm::vec2 centre, size;
  };
  for (const Strip& strip : {Strip{{-4.9f, -0.25f}, {0.6f, 18.0f}}, Strip{{4.9f, -0.25f}, {0.6f, 18.0f}},
                             Strip{{0.0f, 8.425f}, {9.2f, 0.65f}}, Strip{{0.0f, -8.925f}, {9.2f, 0.65f}}}) {
    SceneObject& piece = frame.createChild("Strip");
    piece.transform().setLocalPosition(at(strip.centre));
    piece.add<MeshRenderer3D>(Mesh::plane(strip.size, 1, 8), kFrame).layer = -3;
  }
  SceneObject& field = scene.create("Field");
  field.transform().setLocalPosition({0.0f, 0.0f, -0.25f});
  field.add<MeshRenderer3D>(Mesh::plane({9.2f, 16.7f}, 4, 8), kField).layer = -2;
  t.marking("LaneFloor", {{kLaneWall, kBottom}, {kOuterRight, kBottom}, {kOuterRight, kLidLow}, {kLaneWall, kLidLow}},
            kLaneFloor);
  SceneObject& glass = scene.create("Glass");
  glass.transform().setLocalPosition({0, kGlass + 0.25f, 0});
  glass.add<BoxCollider3D>().setSize({12.0f, 0.5f, 20.0f});

  // ---- walls: the frame round the field, the lane, the guides to the flippers ----
  std::vector<glm::vec2> outer{{kFieldLeft, -3.6f}};
  for (glm::vec2 p : arcPoints({0, kTopArcZ}, kArcRadius, 180.0f, 0.0f, 19)) outer.push_back(p);
  outer.push_back({kOuterRight, kBottom});
  // The walls the ball bounces off boing when it hits them hard.
  auto rubber = [&](SceneObject& wall) {
    auto& r = wall.add<RubberBounce>();
    r.soundClip = bounce;
    r.audioSource = wall.add<AudioSource>();
  };
  rubber(t.wall("OuterWall", outer, kWall, 0.35f));
  rubber(t.wall("LaneWall", {{kLaneWall, kBottom}, {kLaneWall, kLidLow}}, kWall, 0.3f));
  t.wall("LaneFoot", {{kLaneWall, kLaneStop}, {kOuterRight, kLaneStop}}, kWall, 0.0f);
  // Each guide ends right over its flipper's pivot, clear of the flipper's
  // swing: a ball rolling off its end lands on the flipper's top, never in a
  // dip between guide and pivot.
  const glm::vec2 leftGuideEnd = kLeftPivot + glm::vec2(0.0f, kGuideOverPivot);
  const std::vector<glm::vec2> leftGuide{{kFieldLeft, -3.6f}, leftGuideEnd};
  const std::vector<glm::vec2> leftApron{{-2.75f, -6.3f}, {-1.35f, -7.4f}, {-1.35f, kBottom}};
  const std::vector<glm::vec2> rightGuide{{kLaneWall, -3.6f}, mirror(leftGuideEnd)};
  rubber(t.wall("LeftGuide", leftGuide, kWall, 0.2f));
  rubber(t.wall("RightGuide", rightGuide, kWall, 0.2f));
  t.wall("LeftApron", leftApron, kWall, 0.1f);
  t.wall("RightApron", mirror(leftApron), kWall, 0.1f);
  // The corners between each guide and apron and the side wall below them are
  // filled, so nothing can lodge there; the flippers' pivots sit in the notch
  // between guide and apron.
  const std::vector<glm::vec2> leftCorner{{kFieldLeft, -3.6f}, leftGuideEnd,      {-2.75f, -6.3f},
                                          {-1.35f, -7.4f},     {-1.35f, kBottom}, {kFieldLeft, kBottom}};
  std::vector<glm::vec2> rightCorner = mirror(leftCorner);
  rightCorner.front().x = kLaneWall;
  rightCorner.back().x = kLaneWall;
  t.block("LeftCorner", leftCorner, kFrame, 0.0f, false);
  t.block("RightCorner", rightCorner, kFrame, 0.0f, false);

  // The lid over the lane's top end, open until the ball is served.
  SceneObject& lid = t.wall("Tapa", {{kOuterRight - 0.05f, kLidLow + 0.9f}, {kLaneWall, kLidLow}}, kMarking, 0.3f);
  lid.setActive(false);

  // ---- rubber slings above the flippers: they kick, flash and score ----
  SceneObject& popupTemplate = scene.create("PointsPopup");
  popupTemplate.add<Text3D>().height = 0.9f;
  popupTemplate.add<TxtPointsScript>();
  popupTemplate.setActive(false);
  const std::vector<glm::vec2> leftSling{{-4.5f, -2.1f}, {-3.45f, -2.95f}, {-3.3f, -4.85f}, {-4.5f, -3.6f}};
  const ClipPtr slingSound = ui::sound("pinball/sling");
  int slingIndex = 0;
  for (const auto& outline : {leftSling, mirror(leftSling)}) {
    SceneObject& sling = t.block(slingIndex == 0 ? "LeftSling" : "RightSling", outline, kRubber, 0.6f);
    auto& g = sling.add<GenericComponent>();
    g.objectRenderer = sling.get<MeshRenderer3D>();
    g.audioSource = sling.add<AudioSource>();
    g.soundClip = slingSound;
    g.POINTS_EFFECT = true;
    g.txtPointsTemplate = popupTemplate;
    g.points = 10;
    g.pointsColor = hex(0x7dff9a);
    g.COLOR_EFFECT = true;
    g.applyColor = hex(0xfff36b);
    g.DIRECTIONAL_FORCE = true;
    g.explosionForce = 2500.0f;
    ++slingIndex;
  }

  // ---- the flippers ----
  const ClipPtr flip = ui::sound("pinball/flip");
  // The keys hold a flipper up with Space or Enter; Left and Right stay the flippers' own keys.
  t.flipper<PaddleLeft>("PaddleLeft", kLeftPivot, kFlipperLength, kFlipperRest, kFlipperSwing, true, tableBody, flip)
      .add<Focusable>()
      .action = Focusable::Action::Hold;
  t.flipper<PaddleRight>("PaddleRight", mirror(kLeftPivot), kFlipperLength, kFlipperRest, kFlipperSwing, false, tableBody, flip)
      .add<Focusable>()
      .action = Focusable::Action::Hold;
  t.flipper<PaddleLeftSmall>("PaddleLeftSmall", kLeftSmallPivot, kSmallLength, kSmallRest, kSmallSwing, true, tableBody, flip);
  t.flipper<PaddleRightSmall>("PaddleRightSmall", kRightSmallPivot, kSmallLength, kSmallRest, kSmallSwing, false, tableBody,
                              flip);

  // ---- the ball ----
  SceneObject& ball = scene.create("Ball");
  ball.setTag(kBallTag);
  ball.transform().setLocalPosition(kBallStart);
  ball.add<MeshRenderer3D>(Mesh::sphere(kBallRadius, 8, 14), kBall);
  auto& ballShape = ball.add<SphereCollider3D>();
  ballShape.setRadius(kBallRadius);
  ballShape.setBounciness(0.3f);
  ballShape.setFriction(0.3f);
  auto& ballBody = ball.add<RigidBody3D>();
  ballBody.setMass(kBallMass);
  ballBody.setLinearDamping(0.0202f);   // 2% of the speed lost a second
  ballBody.setAngularDamping(0.0513f);  // 5% of the spin lost a second
  ballBody.setContinuousCollision(true);

  // ---- the serve and the lane's hint ----
  SceneObject& serve = scene.create("Saque");
  serve.transform().setLocalPosition(kServeAt);
  auto& saque = serve.add<Saque>();
  saque.ball = ball;
  saque.soundClip = ui::sound("pinball/serve");
  serve.add<AudioSource>();
  SceneObject& hint = scene.create("LaneArrows");
  for (int i = 0; i < 3; ++i) {
    const float z = -6.2f + static_cast<float>(i) * 1.3f;
    const float cx = (kLaneWall + kOuterRight) * 0.5f;
    t.marking("Arrow" + std::to_string(i), {{cx - 0.3f, z}, {cx, z + 0.45f}, {cx + 0.3f, z}, {cx, z + 0.2f}}, kMarking, &hint);
  }

  // ---- the drain ----
  SceneObject& drainObject = out.object();
  drainObject.transform().setLocalPosition({kCentreX, 0.5f, kBottom + 0.35f});
  drainObject.add<BoxCollider3D>().setSize({2.4f, 1.0f, 0.7f});
  drainObject.add<MeshRenderer3D>(Mesh::box({2.4f, 0.02f, 0.7f}), kDrain).layer = -1;
  drainObject.add<KeysForGame>().keys = {"Left", "Right"};
  out.audioSource = drainObject.get<AudioSource>();
  out.soundClip = ui::sound("pinball/drain");
  out.boundaryTapa = lid;

  // ---- the screen: counter, serve button, help, back, result ----
  SceneObject& canvas = ui::canvas(scene);
  ui::panel(canvas, "CounterPanel", hex(0x1e2f7a, 0.85f), {-40, -36}, {560, 120}, ui::kTopRight);
  Text& counter = ui::text(canvas, "TxtPoints", Out::counterText(0), {-60, -46}, {520, 100}, 78, hex(0xffd21f), ui::kTopRight);
  counter.setOutline(3.0f);
  out.txtPoints = counter;
  Ref<Saque> saqueRef = saque;
  Button& serveButton = ui::button(
      canvas, "ServeButton", "pinball/serve_button", {-60, 150}, {300, 300},
      [saqueRef] {
        if (saqueRef) saqueRef->clickSaque();
      },
      ui::kBottomRight);

  // The opening help: a hand under the serve button, pointing at it, and a
  // flipper's picture with its hand on each half of the screen. Wide, the
  // flippers' pictures stand beside the table, halfway up; tall, in the band
  // under it, the right one left of the serve button. No hand lies on the
  // serve button.
  SceneObject& help = room::tapAwayHelp(canvas);
  help.add<PinballHelp>();
  ui::panel(help, "Shade", hex(0x0b1030, 0.35f), {0, 0}, {0, 0}, ui::kStretch).raycastTarget = false;
  ui::image(help, "ServeHand", "pinball/hand", {-135, 0}, {150, 150}, ui::kBottomRight).raycastTarget = false;
  Image& leftFlip = ui::image(help, "LeftFlip", "pinball/help_flip", {0, 0}, {260, 260});
  leftFlip.raycastTarget = false;
  Image& rightFlip = ui::image(help, "RightFlip", "pinball/help_flip", {0, 0}, {260, 260});
  rightFlip.raycastTarget = false;
  rightFlip.object().transform().setLocalScale({-1, 1, 1});
  Image& leftHand = ui::image(help, "LeftHand", "pinball/hand", {0, 0}, {150, 150});
  leftHand.raycastTarget = false;
  Image& rightHand = ui::image(help, "RightHand", "pinball/hand", {0, 0}, {150, 150});
  rightHand.raycastTarget = false;
  ui::onShape(
      help, [left = Ref<SceneObject>(leftFlip.object()), right = Ref<SceneObject>(rightFlip.object()),
             leftH = Ref<SceneObject>(leftHand.object()), rightH = Ref<SceneObject>(rightHand.object())](bool tall, glm::vec2) {
        if (!left || !right || !leftH || !rightH) return;
        constexpr ui::Anchor kLeftMiddle{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}}, kRightMiddle{{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}};
        constexpr ui::Anchor kLeftFoot{{0, 0}, {0, 0}, {0.5f, 0.5f}}, kRightFoot{{1, 0}, {1, 0}, {0.5f, 0.5f}};
        if (tall) {
          ui::place(*left, kLeftFoot, {230, 300}, {260, 260});
          ui::place(*leftH, kLeftFoot, {430, 200}, {150, 150});
          ui::place(*right, kRightFoot, {-620, 300}, {260, 260});
          ui::place(*rightH, kRightFoot, {-820, 200}, {150, 150});
        } else {
          ui::place(*left, kLeftMiddle, {220, 150}, {260, 260});
          ui::place(*leftH, kLeftMiddle, {220, -10}, {150, 150});
          ui::place(*right, kRightMiddle, {-220, 150}, {260, 260});
          ui::place(*rightH, kRightMiddle, {-220, -10}, {150, 150});
        }
      });
  ui::spokenHelp(help, "help/pinball", true);
  out.INIT_HELP = help;

  buildKidsElements(t, scene, {popupTemplate, ball, canvas, out});

  out._winLayer = room::close(canvas);

  // ---- the lane's detector ----
  SceneObject& detector = scene.create("DetectaSaque");
  detector.transform().setLocalPosition({2.9f, 0.5f, 6.55f});
  detector.transform().setLocalRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
  auto& area = detector.add<BoxCollider3D>();
  area.setTrigger(true);
  area.setSize({0.9f, 1.0f, 1.6f});
  auto& detect = detector.add<DetectaSaque>();
  detect.boundaryTapa = lid;
  detect.initButton = serveButton.object();
  detect.newRecord = hint;
  detect.soundClip = ui::sound("pinball/lane");
  detector.add<AudioSource>();
}

}  // namespace game
