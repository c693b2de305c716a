// The children's pinball table, in world units with y up and the player at
// −z: the table lies on y = 0 and gravity (0, −4, −10) rolls the ball
// towards the player. The field runs from x = −4.5 to 3.6 (its centre line
// at x = −0.45) and from the drain at z = −7.9 to the top arc at z = 8; the
// launch lane runs up the right edge (x 3.8..4.5). Everything on the left
// half is mirrored to the right about the centre line. A glass pane at
// y = 0.75 keeps the ball (radius 0.3) on the table, and every corner the ball
// can reach slopes away, so it never comes to rest anywhere but the lane's
// foot and the drain.
//
// Layers of the 3D view: −3 the frame, −2 the field, −1 the markings on it,
// 0 everything that stands on it, 1 the points pop-ups.

#include "game/pinball/game4_kids_pinball_scene.h"

#include <string>
#include <vector>

#include "game/frame/ui_build.h"
#include "game/frame/win_layer.h"
#include "game/pinball/detecta_saque.h"
#include "game/pinball/generic_component.h"
#include "game/pinball/out.h"
#include "game/pinball/paddles.h"
#include "game/pinball/saque.h"
#include "game/pinball/table_pieces.h"
#include "game/pinball/txt_points_script.h"

namespace game {

using namespace engine;

namespace {

// ---- the table's measures ----
constexpr float kCentreX = -0.45f;      // the field's centre line
constexpr float kFieldLeft = -4.6f;     // the left wall's centre
constexpr float kLaneWall = 3.7f;       // the lane's inner wall
constexpr float kOuterRight = 4.6f;     // the lane's outer wall
constexpr float kTopArcZ = 3.4f;        // where the side walls turn into the top arc
constexpr float kArcRadius = 4.6f;      // centred on (0, kTopArcZ): its top is at z = 8
constexpr float kBottom = -8.6f;
constexpr float kWallThickness = 0.2f;
constexpr float kWallHeight = 0.7f;     // drawn
constexpr float kColliderHeight = 1.0f; // up to the glass
constexpr float kGlass = 0.75f;
constexpr float kBallRadius = 0.3f;
constexpr float kBallMass = 9.0f;
constexpr glm::vec3 kBallStart{4.15f, kBallRadius, -7.65f};
constexpr glm::vec3 kServeAt{4.15f, kBallRadius, -8.25f};
constexpr float kLaneStop = -8.05f;     // the lane's foot
constexpr float kLidLow = 2.8f;         // the inner wall's top end

// Main flippers: pivots, length, rest angle below the horizontal, swing.
constexpr glm::vec2 kLeftPivot{-2.5f, -5.75f};
constexpr float kFlipperLength = 1.65f;
constexpr float kFlipperRest = 28.0f;
constexpr float kFlipperSwing = 52.0f;
constexpr float kGuideOverPivot = 0.47f;  // the guide's end, straight over the pivot
// Small flippers.
constexpr glm::vec2 kLeftSmallPivot{1.2f, 2.5f};
constexpr glm::vec2 kRightSmallPivot{3.3f, -1.2f};
constexpr float kSmallLength = 1.05f;
constexpr float kSmallRest = 25.0f;
constexpr float kSmallSwing = 45.0f;

// ---- colours: the menu picture's table ----
constexpr Color kFrame = hex(0x1e2f7a);
constexpr Color kField = hex(0x3a57d6);
constexpr Color kLaneFloor = hex(0x2c45b8);
constexpr Color kWall = hex(0x7fd1ff);
constexpr Color kRubber = hex(0x3fdc6a);
constexpr Color kFlipper = hex(0xe8343c);
constexpr Color kBall = hex(0xeef1f8);
constexpr Color kMarking = hex(0xffd21f);
constexpr Color kDrain = hex(0x14204f);

float mirrorX(float x) { return 2.0f * kCentreX - x; }
glm::vec2 mirror(glm::vec2 p) { return {mirrorX(p.x), p.y}; }
std::vector<glm::vec2> mirror(std::vector<glm::vec2> ps) {
  for (glm::vec2& p : ps) p = mirror(p);
  return ps;
}
glm::vec3 at(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

class TableBuilder {
 public:
  explicit TableBuilder(Scene& s) : scene_(s) {}

  // A wall along a path: drawn as one mesh, solid as one box a stretch.
  SceneObject& wall(const std::string& name, const std::vector<glm::vec2>& path, Color colour, float bounciness,
                    SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->createChild(name) : scene_.create(name);
    o.add<MeshRenderer3D>(Mesh::wall(path, kWallThickness, kWallHeight), colour);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      const glm::vec2 a = path[i], b = path[i + 1];
      const float len = glm::length(b - a);
      if (len < 1e-4f) continue;
      // Stretches overlap where they meet; free ends stop at their point.
      const glm::vec2 dir = (b - a) / len;
      const float before = i > 0 ? kWallThickness * 0.5f : 0.0f;
      const float after = i + 2 < path.size() ? kWallThickness * 0.5f : 0.0f;
      const glm::vec2 from = a - dir * before, to = b + dir * after;
      SceneObject& piece = o.createChild("Stretch" + std::to_string(i));
      piece.transform().setLocalPosition(at((from + to) * 0.5f, kColliderHeight * 0.5f));
      piece.transform().setLocalRotation(glm::angleAxis(-std::atan2(dir.y, dir.x), glm::vec3(0, 1, 0)));
      auto& box = piece.add<BoxCollider3D>();
      box.size = {len + before + after, kColliderHeight, kWallThickness};
      box.bounciness = bounciness;
      box.friction = 0.2f;
    }
    return o;
  }

  // A block: an outline raised to the wall's height; a convex one can be solid.
  SceneObject& block(const std::string& name, const std::vector<glm::vec2>& outline, Color colour, float bounciness,
                     bool solid = true) {
    // The object stands at the outline's centre, so that what it shows (a
    // points pop-up) appears over it.
    glm::vec2 centre(0.0f);
    for (glm::vec2 p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    std::vector<glm::vec2> local = outline;
    for (glm::vec2& p : local) p -= centre;
    SceneObject& o = scene_.create(name);
    o.transform().setLocalPosition(at(centre));
    o.add<MeshRenderer3D>(Mesh::extrude(local, kWallHeight), colour);
    if (!solid) return o;
    auto& hull = o.add<ConvexCollider3D>();
    for (glm::vec2 p : local) {
      hull.points.push_back(at(p, 0.0f));
      hull.points.push_back(at(p, kColliderHeight));
    }
    hull.bounciness = bounciness;
    hull.friction = 0.2f;
    return o;
  }

  // A flat marking on the field.
  SceneObject& marking(const std::string& name, const std::vector<glm::vec2>& outline, Color colour,
                       SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->createChild(name) : scene_.create(name);
    auto& r = o.add<MeshRenderer3D>(Mesh::extrude(outline, 0.01f), colour);
    r.layer = -1;
    return o;
  }

  // A flipper: a tapered bar from its pivot, turned to its resting angle,
  // on a hinge to the table's body. `leftHanded`: the pivot on the left.
  template <class Script>
  SceneObject& flipper(const std::string& name, glm::vec2 pivot, float length, float rest, float swing,
                       bool leftHanded, RigidBody3D& table, const ClipPtr& flip) {
    SceneObject& o = scene_.create(name);
    o.transform().setLocalPosition(at(pivot, 0.05f));
    const float turn = leftHanded ? rest : 180.0f - rest;
    o.transform().setLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
    const float rBase = 0.28f * length / kFlipperLength + 0.02f, rTip = 0.13f;
    std::vector<glm::vec2> outline;
    for (glm::vec2 p : arcPoints({0, 0}, rBase, 90.0f, 270.0f, 7)) outline.push_back(p);
    for (glm::vec2 p : arcPoints({length, 0}, rTip, -90.0f, 90.0f, 7)) outline.push_back(p);
    auto& shape = o.add<MeshRenderer3D>(Mesh::extrude(outline, 0.5f), kFlipper);
    (void)shape;
    SceneObject& cap = o.createChild("Cap");
    cap.transform().setLocalPosition({0, 0.5f, 0});
    cap.add<MeshRenderer3D>(Mesh::cylinder(rBase * 0.45f, 0.06f, 12), kWhite);
    auto& hull = o.add<ConvexCollider3D>();
    for (glm::vec2 p : outline) {
      hull.points.push_back(at(p, 0.0f));
      hull.points.push_back(at(p, 0.5f));
    }
    hull.bounciness = 0.25f;
    hull.friction = 0.4f;
    auto& body = o.add<RigidBody3D>();
    body.mass = 1.0f;
    body.angularDrag = 0.0f;
    body.useGravity = true;
    auto& hinge = o.add<HingeJoint3D>();
    hinge.connectedBody = table;
    hinge.axis = {0, leftHanded ? -1.0f : 1.0f, 0};
    hinge.useLimits = true;
    hinge.limits = {0.0f, swing};
    hinge.useSpring = true;
    hinge.spring = {6.0f, 0.2f, 0.0f};
    o.add<AudioSource>();
    auto& script = o.add<Script>();
    script.soundClip = flip;
    return o;
  }

 private:
  Scene& scene_;
};

}  // namespace

void buildGame4KidsPinball(Scene& scene) {
  TableBuilder t(scene);
  const ClipPtr bounce = ui::sound("pinball/bounce");

  // ---- camera and light: from the player's end, a little above ----
  SceneObject& camObject = scene.create("Main Camera");
  camObject.setTag("MainCamera");
  camObject.transform().setLocalPosition({kCentreX, 15.5f, -18.5f});
  camObject.transform().setLocalRotation(glm::angleAxis(glm::radians(39.0f), glm::vec3(1, 0, 0)));
  auto& cam = camObject.add<Camera>();
  cam.orthographic = false;
  cam.background = hex(0x9fdcff);
  auto& fit = camObject.add<TableCamera>();
  for (float x : {kFieldLeft - 0.3f, kOuterRight + 0.3f})
    for (float z : {kBottom - 0.2f, kTopArcZ + kArcRadius + 0.3f})
      for (float y : {0.0f, kWallHeight}) fit.bounds.push_back({x, y, z});
  SceneObject& sun = scene.create("Light");
  sun.transform().setLocalRotation(glm::quatLookAt(glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f)), glm::vec3(0, 1, 0)) *
                                   glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  sun.add<Light3D>();

  // ---- the table: its body (the floor, which the flippers hang from), field and frame ----
  SceneObject& table = scene.create("Table");
  table.transform().setLocalPosition({0, -0.25f, 0});
  auto& floorBox = table.add<BoxCollider3D>();
  floorBox.size = {12.0f, 0.5f, 20.0f};
  floorBox.friction = 0.3f;
  auto& tableBody = table.add<RigidBody3D>();
  tableBody.type = BodyType3D::Static;
  SceneObject& frame = scene.create("Frame");
  frame.transform().setLocalPosition({0.0f, -0.02f, -0.25f});
  frame.add<MeshRenderer3D>(Mesh::plane({10.4f, 18.0f}), kFrame).layer = -3;
  SceneObject& field = scene.create("Field");
  field.transform().setLocalPosition({0.0f, 0.0f, -0.25f});
  field.add<MeshRenderer3D>(Mesh::plane({9.2f, 16.7f}, 4, 8), kField).layer = -2;
  t.marking("LaneFloor", {{kLaneWall, kBottom}, {kOuterRight, kBottom}, {kOuterRight, kLidLow}, {kLaneWall, kLidLow}},
            kLaneFloor);
  SceneObject& glass = scene.create("Glass");
  glass.transform().setLocalPosition({0, kGlass + 0.25f, 0});
  glass.add<BoxCollider3D>().size = {12.0f, 0.5f, 20.0f};

  // ---- walls: the frame round the field, the lane, the guides to the flippers ----
  std::vector<glm::vec2> outer{{kFieldLeft, -3.6f}};
  for (glm::vec2 p : arcPoints({0, kTopArcZ}, kArcRadius, 180.0f, 0.0f, 19)) outer.push_back(p);
  outer.push_back({kOuterRight, kBottom});
  t.wall("OuterWall", outer, kWall, 0.35f).add<RubberBounce>();
  t.wall("LaneWall", {{kLaneWall, kBottom}, {kLaneWall, kLidLow}}, kWall, 0.3f);
  t.wall("LaneFoot", {{kLaneWall, kLaneStop}, {kOuterRight, kLaneStop}}, kWall, 0.0f);
  // Each guide ends right over its flipper's pivot, clear of the flipper's
  // swing: a ball rolling off its end lands on the flipper's top, never in a
  // dip between guide and pivot.
  const glm::vec2 leftGuideEnd = kLeftPivot + glm::vec2(0.0f, kGuideOverPivot);
  const std::vector<glm::vec2> leftGuide{{kFieldLeft, -3.6f}, leftGuideEnd};
  const std::vector<glm::vec2> leftApron{{-2.75f, -6.3f}, {-1.35f, -7.4f}, {-1.35f, kBottom}};
  const std::vector<glm::vec2> rightGuide{{kLaneWall, -3.6f}, mirror(leftGuideEnd)};
  t.wall("LeftGuide", leftGuide, kWall, 0.2f);
  t.wall("RightGuide", rightGuide, kWall, 0.2f);
  t.wall("LeftApron", leftApron, kWall, 0.1f);
  t.wall("RightApron", mirror(leftApron), kWall, 0.1f);
  // The corners under the guides are filled, so nothing can lodge there.
  // The corners outside the guides are filled, so nothing can lodge there; the
  // flippers' pivots sit in the notch between guide and apron.
  const std::vector<glm::vec2> leftCorner{{kFieldLeft, -3.6f}, leftGuideEnd, {-2.75f, -6.3f}, {-1.35f, -7.4f},
                                          {-1.35f, kBottom}, {kFieldLeft, kBottom}};
  std::vector<glm::vec2> rightCorner = mirror(leftCorner);
  rightCorner.front().x = kLaneWall;
  rightCorner.back().x = kLaneWall;
  t.block("LeftCorner", leftCorner, kFrame, 0.0f, false);
  t.block("RightCorner", rightCorner, kFrame, 0.0f, false);

  // The lid over the lane's top end, open until the ball is served.
  SceneObject& lid = t.wall("Tapa", {{kOuterRight - 0.05f, kLidLow + 0.9f}, {kLaneWall, kLidLow}}, kMarking, 0.3f);
  lid.setActive(false);

  // ---- rubber slings above the flippers: they kick, flash and score ----
  SceneObject& popup = scene.create("PointsPopup");
  popup.add<Text3D>().height = 0.9f;
  popup.add<TxtPointsScript>();
  popup.setActive(false);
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
    g.txtPointsTemplate = popup;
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
  t.flipper<PaddleLeft>("PaddleLeft", kLeftPivot, kFlipperLength, kFlipperRest, kFlipperSwing, true, tableBody, flip);
  t.flipper<PaddleRight>("PaddleRight", mirror(kLeftPivot), kFlipperLength, kFlipperRest, kFlipperSwing, false,
                         tableBody, flip);
  t.flipper<PaddleLeftSmall>("PaddleLeftSmall", kLeftSmallPivot, kSmallLength, kSmallRest, kSmallSwing, true,
                             tableBody, flip);
  t.flipper<PaddleRightSmall>("PaddleRightSmall", kRightSmallPivot, kSmallLength, kSmallRest, kSmallSwing, false,
                              tableBody, flip);

  // ---- the ball ----
  SceneObject& ball = scene.create("Ball");
  ball.setTag("Ball");
  ball.transform().setLocalPosition(kBallStart);
  ball.add<MeshRenderer3D>(Mesh::sphere(kBallRadius, 8, 14), kBall);
  auto& ballShape = ball.add<SphereCollider3D>();
  ballShape.radius = kBallRadius;
  ballShape.bounciness = 0.3f;
  ballShape.friction = 0.3f;
  auto& ballBody = ball.add<RigidBody3D>();
  ballBody.mass = kBallMass;
  ballBody.drag = 0.02f;
  ballBody.angularDrag = 0.05f;
  ballBody.continuousCollision = true;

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
    t.marking("Arrow" + std::to_string(i), {{cx - 0.3f, z}, {cx, z + 0.45f}, {cx + 0.3f, z}, {cx, z + 0.2f}},
              kMarking, &hint);
  }

  // ---- the drain ----
  SceneObject& drainObject = scene.create("Out");
  drainObject.transform().setLocalPosition({kCentreX, 0.5f, kBottom + 0.35f});
  drainObject.add<BoxCollider3D>().size = {2.4f, 1.0f, 0.7f};
  drainObject.add<MeshRenderer3D>(Mesh::box({2.4f, 0.02f, 0.7f}), kDrain).layer = -1;
  auto& out = drainObject.add<Out>();
  out.audioSource = drainObject.add<AudioSource>();
  out.soundClip = ui::sound("pinball/drain");
  out.boundaryTapa = lid;

  // ---- the screen: counter, serve button, help, back, result ----
  SceneObject& canvas = ui::canvas(scene);
  ui::panel(canvas, "CounterPanel", hex(0x1e2f7a, 0.85f), {-40, -36}, {560, 120}, ui::kTopRight);
  Text& counter = ui::text(canvas, "TxtPoints", Out::counterText(0), {-60, -46}, {520, 100}, 78, hex(0xffd21f),
                           ui::kTopRight);
  counter.setOutline(3.0f);
  out.txtPoints = counter;
  Ref<Saque> saqueRef = saque;
  Button& serveButton = ui::button(canvas, "ServeButton", "pinball/serve_button", {-60, 60}, {300, 300}, [saqueRef] {
    if (saqueRef) saqueRef->clickSaque();
  }, ui::kBottomRight);

  SceneObject& help = ui::fill(canvas, "INIT_HELP");
  help.add<PinballHelp>();
  ui::panel(help, "Shade", hex(0x0b1030, 0.35f), {0, 0}, {0, 0}, ui::kStretch).raycastTarget = false;
  ui::image(help, "ServeHand", "pinball/hand", {-125, 0}, {170, 170}, ui::kBottomRight).raycastTarget = false;
  ui::image(help, "LeftFlip", "pinball/help_flip", {220, 0}, {260, 260}, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}})
      .raycastTarget = false;
  Image& rightFlip = ui::image(help, "RightFlip", "pinball/help_flip", {-220, 0}, {260, 260},
                               {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}});
  rightFlip.raycastTarget = false;
  rightFlip.object().transform().setLocalScale({-1, 1, 1});
  ui::image(help, "LeftHand", "pinball/hand", {220, -220}, {150, 150}, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}})
      .raycastTarget = false;
  ui::image(help, "RightHand", "pinball/hand", {-220, -220}, {150, 150}, {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}})
      .raycastTarget = false;
  out.INIT_HELP = help;

  ui::backButton(canvas);
  out._winLayer = buildWinLayer(canvas);

  // ---- the lane's detector ----
  SceneObject& detector = scene.create("DetectaSaque");
  detector.transform().setLocalPosition({2.9f, 0.5f, 6.55f});
  detector.transform().setLocalRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
  auto& area = detector.add<BoxCollider3D>();
  area.isTrigger = true;
  area.size = {0.9f, 1.0f, 1.6f};
  auto& detect = detector.add<DetectaSaque>();
  detect.boundaryTapa = lid;
  detect.initButton = serveButton.object();
  detect.newRecord = hint;
  detect.soundClip = ui::sound("pinball/lane");
  detector.add<AudioSource>();
}

}  // namespace game
