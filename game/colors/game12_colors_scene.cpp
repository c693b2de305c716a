// The scene "Game12_Colors": a playroom floor with three belts side by side
// running away from the child (along +z), a figure at the far end of each
// (red square on the left, yellow triangle in the middle, blue ball on the
// right), seen by a perspective camera from behind the near end, a little
// above. "Lanes" holds the belts, the figures, their trigger areas ("Areas",
// each named after the ball it wants) and the balls ("Balls"); its frame is
// the one the game's positions are in: lane x −3.7, 0, 3.7, ball height −1.48, z 0 at the near
// end and 10 at the figures, where their trigger areas stand.
//
// Layers of the 3D view: −3 the floor, −2 the belts' frames, −1 the belts,
// 0 balls and figures, 1 the figures' faces and the balls' badges.
//
// Colour is never the only cue: each figure's shape is its colour's shape
// (game/shared/colour_cues.h), each ball wears that shape as a badge on its
// front, and each belt carries it between its chevrons.

#include "game/colors/game12_colors_scene.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "game/colors/ball_trigger_colors.h"
#include "game/colors/figure_clips.h"
#include "game/colors/game12_colors.h"
#include "game/shared/colour_cues.h"
#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/shared/stage_build.h"

namespace game {

using namespace engine;

using stage::mesh;

namespace {

constexpr float kBallRadius = 0.55f;
constexpr float kBeltTop = Game12_Colors::kBallY - kBallRadius;  // the belts' surface, local y
constexpr float kBeltWidth = 2.7f;
constexpr float kBeltNear = -1.3f, kBeltFar = 11.4f;  // local z of the belts' ends
constexpr float kFigureZ = 11.9f;                     // the figures stand here
constexpr float kCameraZ = -9.0f;                     // the camera, behind the belts' near ends
constexpr float kFigureSize = 2.8f;
constexpr float kFrontHalfDepth = 0.8f;  // a figure's front, from its centre
constexpr float kBadgeSize = 0.7f;       // the shape on a ball's front

struct Figure {
  const char* name;  // the colour name balls and trigger areas share
  Color colour;
  Color beltTint;
};
// By lane: left, centre, right.
constexpr std::array<Figure, 3> kFigures{
    {{"Red", hex(0xef3b3b), hex(0xffd6d6)}, {"Yellow", hex(0xffcf1f), hex(0xfff1b8)}, {"Blue", hex(0x2f7cf0), hex(0xd3e4ff)}}};
constexpr Color kFloor = hex(0xf3c98b);
constexpr Color kBeltFrame = hex(0x5a5f8c);
constexpr Color kRoller = hex(0xc9cce6);
constexpr Color kEyeWhite = hex(0xffffff);
constexpr Color kPupil = hex(0x22243a);
constexpr Color kMouth = hex(0x5b1a2a);

// The body of a figure: its colour's shape (square, triangle or circle), so
// the shape tells it apart as well as the colour. The shape object is named
// after the shape.
void figureBody(SceneObject& body, std::string_view shape, Color colour) {
  const float s = kFigureSize;
  const std::string name(shape);
  if (shape == "square") {
    mesh(body, name, Mesh::box({s, s, 1.6f}), colour, {0, s / 2, 0});
  } else if (shape == "triangle") {  // a prism turned to face the child
    SceneObject& prism = body.createChild(name);
    prism.transform().setLocalPosition({0, 0, kFrontHalfDepth});
    prism.transform().setLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    const float half = s * 0.62f;
    prism.add<MeshRenderer3D>(Mesh::extrude({{-half, 0.0f}, {half, 0.0f}, {0.0f, s * 1.15f}}, 2.0f * kFrontHalfDepth), colour);
  } else {  // a round ball
    mesh(body, name, Mesh::sphere(s / 2, 10, 18), colour, {0, s / 2, 0});
  }
}

// Eyes and a mouth on the figure's front, on the layer over the bodies.
void figureFace(SceneObject& body, int lane) {
  const float eyeY = lane == 1 ? 0.95f : 1.3f, eyeGap = lane == 1 ? 0.36f : 0.45f;
  const float front = lane == 2 ? -0.78f : -kFrontHalfDepth - 0.05f;
  SceneObject& eyes = body.createChild("Eyes");
  eyes.transform().setLocalPosition({0, eyeY, front});
  for (float side : {-1.0f, 1.0f}) {
    mesh(eyes, side < 0 ? "EyeLeft" : "EyeRight", Mesh::sphere(0.27f, 6, 10), kEyeWhite, {side * eyeGap, 0, 0}, 1);
    mesh(eyes, side < 0 ? "PupilLeft" : "PupilRight", Mesh::sphere(0.13f, 5, 8), kPupil,
         {side * eyeGap + side * 0.03f, -0.03f, -0.2f}, 1);
  }
  const float mouthY = lane == 1 ? 0.45f : 0.7f;
  MeshRenderer3D& smile = mesh(body, "Mouth", Mesh::box({0.7f, 0.14f, 0.05f}), kMouth, {0, mouthY, front}, 1);
  smile.lit = false;
  MeshRenderer3D& open = mesh(body, "MouthOpen", Mesh::sphere(0.3f, 6, 10), kMouth, {0, mouthY, front}, 1);
  open.object().transform().setLocalScale({1.2f, 1.0f, 0.3f});
  open.lit = false;
  open.object().setActive(false);
}

SceneObject& figure(SceneObject& lanes, SceneObject& areas, int lane) {
  const Figure& f = kFigures[static_cast<size_t>(lane)];
  const float x = Game12_Colors::kLaneX[static_cast<size_t>(lane)];
  SceneObject& root = lanes.createChild(std::string("Figure") + f.name);
  root.transform().setLocalPosition({x, kBeltTop, kFigureZ});
  SceneObject& body = root.createChild("Body");
  figureBody(body, cues::shapeOf(f.name), f.colour);
  figureFace(body, lane);
  auto& anim = root.add<Animator>();
  anim.addState(figure_clips::idle());
  anim.addState(figure_clips::attack(), "idle");
  anim.addState(figure_clips::panic(), "idle");
  anim.addState(figure_clips::loopDaLoop());
  anim.defaultState = "idle";
  // The area where the figure takes its ball, named after the ball it wants:
  // it begins at the far end (z 10) so a thrown ball sits inside it.
  SceneObject& mouth = areas.createChild(f.name);
  mouth.transform().setLocalPosition({x, Game12_Colors::kBallY, Game12_Colors::kFarEnd + 0.6f});
  auto& area = mouth.add<BoxCollider3D>();
  area.setTrigger(true);
  area.setSize({2.0f, 2.0f, 1.2f});
  return root;
}

void belt(SceneObject& lanes, int lane, Ref<SceneObject>& slot) {
  const Figure& f = kFigures[static_cast<size_t>(lane)];
  const TexturePtr picture = Resources::texture("colors/belt_" + std::string(cues::shapeOf(f.name)));
  const float x = Game12_Colors::kLaneX[static_cast<size_t>(lane)];
  const float length = kBeltFar - kBeltNear, middle = (kBeltFar + kBeltNear) / 2;
  mesh(lanes, std::string("Frame") + f.name, Mesh::box({kBeltWidth + 0.5f, 0.5f, length + 0.4f}), kBeltFrame,
       {x, kBeltTop - 0.27f, middle}, -2);
  mesh(lanes, std::string("Roller") + f.name, Mesh::box({kBeltWidth + 0.7f, 0.3f, 0.5f}), kRoller,
       {x, kBeltTop - 0.1f, kBeltNear - 0.1f}, -2);
  // The picture's v runs towards the child (the plane is turned round), so a
  // growing offset carries the surface away, towards the figure.
  MeshRenderer3D& surface =
      mesh(lanes, std::string("Cinta") + f.name, Mesh::plane({kBeltWidth, length}, 1, 10), f.beltTint, {x, kBeltTop, middle}, -1);
  surface.object().transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  surface.setTexture(picture);
  surface.setTextureScale({1.0f, length / kBeltWidth});
  surface.lit = false;
  slot = surface.object();
}

SceneObject& ball(SceneObject& balls, int index, Game12_Colors& game, AudioSource& player) {
  const Figure& f = kFigures[static_cast<size_t>(index)];
  SceneObject& b = balls.createChild(f.name);
  b.transform().setLocalPosition({Game12_Colors::kLaneX[static_cast<size_t>(index)], Game12_Colors::kBallY, 0.0f});
  b.add<MeshRenderer3D>(Mesh::sphere(kBallRadius, 8, 14), f.colour);
  mesh(b, "Shine", Mesh::sphere(0.14f, 4, 6), kWhite, {-0.2f, 0.25f, -0.4f}).lit = false;
  // The colour's shape on the ball, where the camera (above and behind) sees
  // the middle of it, turned to face the camera.
  constexpr float kBadgeTurn = glm::radians(32.0f);
  SceneObject& badge = b.createChild("Cue");
  badge.transform().setLocalPosition(
      {0.0f, (kBallRadius + 0.02f) * std::sin(kBadgeTurn), -(kBallRadius + 0.02f) * std::cos(kBadgeTurn)});
  badge.transform().setLocalRotation(glm::angleAxis(kBadgeTurn, glm::vec3(1, 0, 0)));
  auto& cue = badge.add<MeshRenderer3D>(Mesh::quad({kBadgeSize, kBadgeSize}), kWhite);
  cue.setTexture(Resources::texture(cues::pictureOf(f.name)));
  cue.lit = false;
  cue.layer = 1;
  auto& shape = b.add<SphereCollider3D>();
  shape.setRadius(kBallRadius);
  auto& body = b.add<RigidBody3D>();
  body.setBodyType(BodyType3D::Kinematic);
  body.setGravityScale(0.0f);
  auto& judge = b.add<BallTriggerColors>();
  judge.audioSrc = player;
  room::sounds({
      {judge.soundEat, "colors/eat"},
      {judge.soundFallo, "colors/fallo"},
  });
  judge.anim = game.anim;
  judge.game = Ref<Game12_Colors>(&game);
  b.setActive(false);
  return b;
}

// The belts and the figures whole on every screen, seen from behind the
// belts' near ends, a little above; the progress bar has the top of the
// screen, the sides a little air.
constexpr room::View kView{.position = {0.0f, 6.6f, kCameraZ},
                           .tilt = 24.0f,
                           .perspective = true,
                           .background = hex(0xa8e0ff),
                           .wide = {.top = 0.16f, .bottom = 0.02f, .left = 0.12f, .right = 0.12f},
                           .tall = {.top = 0.12f, .bottom = 0.02f, .left = 0.04f, .right = 0.04f}};

void fitBelts(CameraFit& fit) {
  const float side = Game12_Colors::kLaneX[2] + kBeltWidth / 2 + 0.3f;
  for (float x : {-side, side}) {
    fit.bounds.push_back({x, kBeltTop, kBeltNear - 0.4f});
    fit.bounds.push_back({x, kBeltTop + kFigureSize * 1.25f, kFigureZ});
  }
}

void progressBar(SceneObject& canvas, Game12_Colors& game) {
  SceneObject& bar = ui::node(canvas, "Progress", {0, -40}, {720, 80}, ui::kTop);
  ui::image(bar, "Track", "colors/bar_track", {0, 0}, {0, 0}, ui::kStretch).raycastTarget = false;
  Image& fill = ui::image(bar, "marcador", "colors/bar_fill", {0, 0}, {-20, -20}, ui::kStretch);
  fill.raycastTarget = false;
  fill.setFilled(FillMethod::Horizontal, 0);
  fill.setFillAmount(0.0f);
  ui::image(bar, "Star", "colors/star", {60, 0}, {120, 120}, {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}).raycastTarget = false;
  game.marcador = fill;
}

// The help: the three arrows and a finger swiping along them. No veil over
// the whole screen: blending one costs more than the rest of the frame.
SceneObject& helpPanel(SceneObject& canvas) {
  SceneObject& help = room::tapAwayHelp(canvas);
  ui::image(help, "Arrows", "colors/swipe", {0, 0}, {640, 640}).raycastTarget = false;
  Image& hand = ui::image(help, "Hand", "colors/hand", {0, -120}, {220, 220});
  hand.raycastTarget = false;
  auto& anim = hand.object().add<Animator>();
  anim.decoration = true;
  const glm::vec3 middle{0, -160, 0};
  anim.addState(makeClip({.name = "swipe",
                          .length = 3.0f,
                          .loop = true,
                          .tracks = {{"",
                                      AnimProperty::Position,
                                      {{0.0f, middle, Ease::CubicInOut},
                                       {0.7f, glm::vec3(-260, -160, 0), Ease::CubicInOut},
                                       {1.0f, middle, Ease::CubicInOut},
                                       {1.7f, glm::vec3(260, -160, 0), Ease::CubicInOut},
                                       {2.0f, middle, Ease::CubicInOut},
                                       {2.7f, glm::vec3(0, 120, 0), Ease::CubicInOut},
                                       {3.0f, middle}}}}}));
  anim.defaultState = "swipe";
  ui::spokenHelp(help, "help/colors");
  return help;
}

}  // namespace

void buildGame12Colors(Scene& scene) {
  auto [game, camera, fit] = room::openWorld<Game12_Colors>(scene, kView);
  fitBelts(fit);
  stage::sun(scene, {0.3f, -1.0f, 0.6f});
  AudioSource& player = *game.object().get<AudioSource>();
  game.audioSrc = player;
  room::sounds({
      {game.soundChange, "colors/change"},
      {game.soundComplet, "colors/complete"},
  });

  // The sand from just in front of the camera to far beyond the figures. It
  // begins in front of the camera so that no part of it is cut at the near
  // plane: a cut floor cell left a wedge of sky through the sand.
  SceneObject& floor = scene.create("Floor");
  constexpr float kFloorNear = kCameraZ + 0.6f, kFloorFar = 140.0f;
  floor.transform().setLocalPosition({0, kBeltTop - 0.55f, (kFloorNear + kFloorFar) / 2.0f});
  floor.add<MeshRenderer3D>(Mesh::plane({240.0f, kFloorFar - kFloorNear}, 8, 12), kFloor).layer = -3;

  SceneObject& lanes = scene.create("Lanes");
  SceneObject& areas = lanes.createChild("Areas");
  SceneObject& balls = lanes.createChild("Balls");
  std::array<Ref<SceneObject>, 3> cintas;
  for (int lane = 0; lane < 3; ++lane) {
    belt(lanes, lane, cintas[static_cast<size_t>(lane)]);
    game.anim[static_cast<size_t>(lane)] = figure(lanes, areas, lane).get<Animator>();
  }
  // Each belt is a playable thing: acting on it sends the ball down it.
  const Ref<Game12_Colors> colours(game);
  for (int lane = 0; lane < 3; ++lane) {
    cintas[static_cast<size_t>(lane)]->add<Focusable>().onAct = [colours, lane] {
      if (Game12_Colors* g = colours.get()) g->SendToLane(lane);
    };
  }
  game.cintaLeft = cintas[0];
  game.cintaCenter = cintas[1];
  game.cintaRight = cintas[2];
  for (int i = 0; i < 3; ++i) game.ballList[static_cast<size_t>(i)] = ball(balls, i, game, player);

  SceneObject& canvas = ui::canvas(scene);
  progressBar(canvas, game);
  game.INIT_HELP = helpPanel(canvas);
  game.WinLayer = room::close(canvas);
}

}  // namespace game
