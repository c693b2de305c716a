// The scene "Game9_Mole": a sunny field seen by an orthographic camera fitted
// to the eight holes (three staggered rows within ±5.2 units of the centre)
// on every screen shape, with room above them for the bar and beside them
// for the back button; and the canvas over it with the back button, the bar,
// the popups, the "ready, go" sign and the win layer.
//
// Drawing order (sortingOrder): a hole's back 0, the mole 2, its helmet 3,
// the hole's front rim 4 (with a skirt of grass below it that hides a mole
// down in its hole), the stars over a dizzy mole 5, helmet pieces 10, the
// hammer 20. Holes are staggered so that no hole's front covers another
// hole's mole.

#include "game/mole/game9_mole_scene.h"

#include <array>

#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/shared/stage_build.h"
#include "game/mole/mole_clips.h"
#include "game/mole/wam_game_controller.h"
#include "game/mole/wam_helpers.h"
#include "game/mole/wam_mole.h"

namespace game {

using namespace engine;

namespace {

// The field every hole and mole of which must be seen: the holes' outer
// edges, the top row's mole standing up, the bottom row's grass skirt.
constexpr glm::vec3 kFieldMin{-5.3f, -4.65f, 0.0f}, kFieldMax{5.3f, 2.9f, 0.0f};
// The pictures are made at 108 pixels a unit, as many as the camera gives a
// unit on a 2400×1080 screen, so that none is drawn larger than it is.
constexpr float kPixelsPerUnit = 108.0f;
constexpr std::array<glm::vec2, 8> kHoles{
    {{-4.0f, 1.3f}, {0.0f, 1.3f}, {4.0f, 1.3f}, {-2.0f, -0.9f}, {2.0f, -0.9f}, {-4.0f, -3.1f}, {0.0f, -3.1f}, {4.0f, -3.1f}}};
// Tufts and flowers, clear of the holes and their skirts.
constexpr std::array<glm::vec2, 8> kFlowers{
    {{-7.2f, 0.6f}, {-6.4f, -2.2f}, {-8.8f, -4.2f}, {6.8f, 0.2f}, {7.4f, -2.6f}, {9.6f, -0.8f}, {-2.0f, -4.6f}, {0.0f, -1.0f}}};
constexpr float kHoleFrontDrop = 0.45f;  // the front picture's centre below the hole's
constexpr float kMoleReach = 0.8f;       // the mole's trigger radius, world units
constexpr glm::vec2 kMoleReachCentre{0.0f, 0.5f};
constexpr float kBlowReach = 0.45f;  // the hammer's blow radius
// The popup's picture and number stand this far (canvas units) above its
// place, one world unit above the mole's hole, so the dizzy mole stays in sight.
constexpr float kPopupLift = 70.0f;
constexpr glm::vec2 kGrip{1.35f, -1.35f};  // the hammer's grip, from the head's centre (unscaled)
constexpr float kHammerScale = 1.3f;

// A sprite of the field, drawn at the field's pixels a unit.
SpriteRenderer& sprite(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec3 at, int order) {
  return stage::sprite(parent, name, picture, at, kPixelsPerUnit, order);
}

// The grass is the background: a plain colour costs nothing to draw. The
// bar has a band above the holes, the back button one beside them.
constexpr room::View kView{.background = hex(0x79c94f),
                           .wide = {.top = 0.16f, .bottom = 0.03f, .left = 0.1f, .right = 0.1f},
                           .tall = {.top = 0.1f, .bottom = 0.05f, .left = 0.03f, .right = 0.03f}};

void buildField(Scene& scene, Camera& cam) {
  SceneObject& field = scene.create("Field");
  // The 2D world of the moles' and the hammer's triggers, under their two roots.
  field.add<PhysicsWorld2D>().wholeScene = true;
  SpriteRenderer& sky = sprite(field, "Sky", "mole/sky", {0.0f, 3.3f, 0.0f}, -3);
  sky.object().add<SkyToTop>().camera = cam;
  sprite(field, "Sun", "mole/sun", {6.0f, 3.8f, 0.0f}, -2);
  sprite(field, "CloudLeft", "mole/cloud", {-6.5f, 3.9f, 0.0f}, -2);
  sprite(field, "CloudRight", "mole/cloud", {9.5f, 3.4f, 0.0f}, -2);
  for (const glm::vec2 at : kFlowers) sprite(field, "Flowers", "mole/flowers", {at, 0.0f}, -1);
}

// The sun and the clouds stand beside the field held wide; upright, where the
// field spans the screen's width, they move in over it, into the sky above.
void keepDecorationsInside(SceneObject& canvas) {
  struct Decoration {
    const char* path;
    glm::vec2 wide, tall;
  };
  static constexpr Decoration kDecorations[] = {{"Field/Sun", {6.0f, 3.8f}, {3.4f, 4.6f}},
                                                {"Field/CloudLeft", {-6.5f, 3.9f}, {-3.4f, 4.4f}},
                                                {"Field/CloudRight", {9.5f, 3.4f}, {0.4f, 5.4f}}};
  SceneObject& shaper = ui::node(canvas, "Decorations", {0, 0}, {0, 0});
  ui::onShape(shaper, [](bool tall, glm::vec2) {
    for (const Decoration& d : kDecorations) {
      if (SceneObject* o = world().scene().top().find(d.path)) o->transform().setLocalPosition({tall ? d.tall : d.wide, 0.0f});
    }
  });
}

// The holes, each with its back and its front; moles become their children.
std::vector<Ref<SceneObject>> buildHoles(Scene& scene) {
  SceneObject& holes = scene.create("Holes");
  std::vector<Ref<SceneObject>> out;
  for (size_t i = 0; i < kHoles.size(); ++i) {
    SceneObject& hole = holes.createChild("Hole" + std::to_string(i + 1));
    hole.transform().setLocalPosition({kHoles[i], 0.0f});
    sprite(hole, "Back", "mole/hole_back", {0, 0, 0}, 0).object().add<Focusable>();  // the keys tap the hole
    sprite(hole, "Front", "mole/hole_front", {0, -kHoleFrontDrop, 0}, 4);
    out.emplace_back(hole);
  }
  return out;
}

SceneObject& buildMoleTemplate(SceneObject& templates, SceneObject& brokenHelmet) {
  SceneObject& mole = templates.createChild("Mole");
  mole.setActive(false);
  SceneObject& body = sprite(mole, "Body", "mole/mole", {0, -1.0f, 0}, 2).object();
  sprite(body, "Helmet", "mole/helmet", {0, 0.66f, 0}, 3).object().setActive(false);
  sprite(body, "Stars", "mole/stars", {0, 0.95f, 0}, 5).object().setActive(false);

  auto& anim = mole.add<Animator>();
  for (AnimClip clip : {mole_clips::show(), mole_clips::hide(), mole_clips::quick(), mole_clips::hit(), mole_clips::smack(),
                        mole_clips::whack(), mole_clips::thud()}) {
    anim.addState(std::move(clip));
  }
  auto& reach = mole.add<CircleCollider2D>();
  reach.setRadius(kMoleReach);
  reach.setOffset(kMoleReachCentre);
  reach.setTrigger(true);

  auto& m = mole.add<WAMMole>();
  m.brokenHelmet = brokenHelmet;
  // The clang of the helmet taking a blow, played by the "MoleHit" event.
  auto& clang = mole.add<WAMPlaySound>();
  clang.sound = ui::sound("mole/clang");
  clang.playOnStart = false;
  // The pop of a mole coming up, as each copy starts.
  auto& pop = mole.createChild("PopSound").add<WAMPlaySound>();
  pop.sound = ui::sound("mole/pop");
  return mole;
}

SceneObject& buildBrokenHelmet(SceneObject& templates) {
  SceneObject& broken = templates.createChild("BrokenHelmet");
  broken.setActive(false);
  sprite(broken, "Left", "mole/helmet_left", {-0.22f, 0, 0}, 10);
  sprite(broken, "Right", "mole/helmet_right", {0.22f, 0, 0}, 10);
  auto& anim = broken.add<Animator>();
  anim.addState(mole_clips::helmetBreak());
  anim.defaultState = "Break";
  broken.add<WAMRemoveAfterTime>().removeAfterTime = 0.8f;
  auto& clang = broken.add<WAMPlaySound>();
  clang.sound = ui::sound("mole/clang");
  clang.pitchRange = {0.8f, 0.9f};
  return broken;
}

void buildHammer(Scene& scene) {
  SceneObject& hammer = scene.create("Hammer");
  hammer.setTag("Player");
  hammer.transform().setLocalScale(glm::vec3(kHammerScale));
  SceneObject& arm = hammer.createChild("Arm");
  arm.transform().setLocalPosition({kGrip, 0.0f});
  // The hammer is drawn kHammerScale times larger: its pictures are made so.
  constexpr float kHammerPixelsPerUnit = kPixelsPerUnit * kHammerScale;
  stage::sprite(arm, "Sprite", "mole/hammer", {-0.85f, 0.85f, 0.0f}, kHammerPixelsPerUnit, 20);
  stage::sprite(arm, "Impact", "mole/impact", {-kGrip.x, -kGrip.y - 0.1f, 0.0f}, kHammerPixelsPerUnit, 19)
      .object()
      .setActive(false);
  SceneObject& strike = hammer.createChild("Strike");
  strike.setTag("Player");
  // A kinematic trigger, so that the still moles' triggers find it.
  strike.add<RigidBody2D>(BodyType2D::Kinematic);
  auto& blow = strike.add<CircleCollider2D>();
  blow.setRadius(kBlowReach / kHammerScale);  // the collider grows with the hammer's scale
  blow.setTrigger(true);
  strike.setActive(false);

  auto& anim = hammer.add<Animator>();
  anim.addState(mole_clips::hammerIdle());
  anim.addState(mole_clips::hammerDown());
  anim.defaultState = "HammerIdle";
  auto& whoosh = hammer.add<WAMPlaySound>();
  whoosh.sound = ui::sound("mole/whoosh");
  whoosh.playOnStart = false;
}

SceneObject& buildPopup(SceneObject& canvas) {
  SceneObject& popup = ui::node(canvas, "BonusEffect", {0, 0}, {300, 200});
  popup.setActive(false);
  ui::image(popup, "Burst", "mole/burst", {0, kPopupLift}, {185, 185}).raycastTarget = false;
  Text& text = ui::text(popup, "Text", "+10", {0, kPopupLift}, {300, 120}, 84, hex(0xffffff));
  text.setOutline(6, hex(0x7a3b00, 0.95f));
  popup.add<WAMAnimateUI>().introAnimation = mole_clips::popup();
  popup.add<WAMRemoveAfterTime>().removeAfterTime = 0.9f;
  popup.add<WAMPlaySound>().sound = ui::sound("mole/bonk");
  return popup;
}

SceneObject& buildReadyGo(SceneObject& canvas) {
  SceneObject& sign = ui::fill(canvas, "ReadyGo");
  sign.setActive(false);
  ui::image(sign, "Ready", "mole/ready", {0, 60}, {420, 420}).raycastTarget = false;
  Image& go = ui::image(sign, "Go", "mole/go", {0, 60}, {460, 460});
  go.raycastTarget = false;
  go.object().setActive(false);
  sign.add<WAMAnimateUI>().introAnimation = mole_clips::readyGo();
  sign.add<WAMRemoveAfterTime>().removeAfterTime = 1.7f;
  auto& sound = sign.add<WAMPlaySound>();
  sound.sound = ui::sound("mole/ready_go");
  sound.pitchRange = {1.0f, 1.0f};
  return sign;
}

}  // namespace

void buildGame9Mole(Scene& scene) {
  auto [game, camera, fit] = room::openWorld<WAMGameController>(scene, kView, room::Touches::None);
  fit.setBox(kFieldMin, kFieldMax);
  fit.fit();
  // The hammer keeps its arrows and Space; the keys' highlight moves with Tab and acts with Enter.
  game.object().add<KeysForGame>().keys = {"Left", "Right", "Up", "Down", "Space"};
  buildField(scene, camera);
  std::vector<Ref<SceneObject>> holes = buildHoles(scene);

  SceneObject& templates = scene.create("Templates");
  SceneObject& broken = buildBrokenHelmet(templates);
  SceneObject& mole = buildMoleTemplate(templates, broken);
  buildHammer(scene);

  SceneObject& canvas = ui::canvas(scene);
  game.spawnPositions = std::move(holes);
  game.moles = {Ref<SceneObject>(mole)};
  game.readyGoEffect = buildReadyGo(canvas);
  game.bonusEffect = buildPopup(canvas);

  keepDecorationsInside(canvas);

  game.marcador = ui::progressBar(canvas, "mole");
  game.soundVictory = ui::sound("mole/victory");

  // A first visit says what to do; the first touch stops it.
  ui::spokenHelp(canvas, "help/mole", true);
  SceneObject& winLayer = room::close(canvas);
  game.WinLayer = winLayer;
  // Keys play on from the result screen: Return plays again.
  if (SceneObject* menu = winLayer.find("menuExit")) menu->add<WAMSelectButton>().selectedButton = menu->find("Continue");
}

}  // namespace game
