// Where the elements stand (x, z on the table; see table_builder.h): the
// bumpers in the upper field under the top arc, the hole at its right, the
// piano's row across the middle with room for the ball between the keys, the
// stars in an arc below it with their switch on the centre line, the kick
// zone up the left side, and the helping kicker right over the drain.

#include "game/pinball/kids_table.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "game/shared/stage_build.h"
#include "game/shared/ui_build.h"
#include "game/pinball/black_hole.h"
#include "game/pinball/generic_component.h"
#include "game/pinball/kids/ajuda_inicial_kids.h"
#include "game/pinball/kids/piano.h"
#include "game/pinball/out.h"
#include "game/pinball/space/active_star.h"
#include "game/pinball/space/star.h"
#include "game/pinball/table_lights.h"
#include "game/pinball/zone_impulse.h"

namespace game {

using namespace engine;
using namespace table;

namespace {

// One row per bumper; the body colour also tints its points pop-up, while the cap is the part that
// flashes.
struct BumperSpot {
  glm::vec2 at;
  Color body, cap;
  int points;
};
constexpr std::array<BumperSpot, 3> kBumpers{{
    {{-2.3f, 5.6f}, hex(0xffd21f), hex(0xff8a1f), 50},
    {{0.1f, 6.3f}, hex(0xff5fa8), hex(0xffffff), 50},
    {{-0.9f, 4.3f}, hex(0x3fdc6a), hex(0x1e9e4a), 50},
}};
// Shared by the collider and the drawn body, so the ball bounces where the bumper is seen to end.
constexpr float kBumperRadius = 0.55f;

constexpr glm::vec2 kHole{2.0f, 4.6f};
// About 1.17 from the hole's centre, against a trigger radius of 0.45. Keep it well clear when
// moving either one: a ball let out within the trigger's reach could be swallowed again.
constexpr glm::vec2 kHoleExit{1.0f, 4.0f};
constexpr glm::vec2 kZone{-3.9f, -0.9f};

// Sizes the colour and note lists below and drives the loop in piano(). Piano's own TOTAL_TECLAS
// defaults to 6 and is not set from here, so changing this alone makes the keys log a mismatch.
constexpr int kKeys = 6;
constexpr float kKeyRowZ = 2.2f;
// The keys' centres run from -3.8 to 2.45; with keys 0.75 wide, a step of 1.25 leaves gaps of 0.5.
constexpr float kFirstKeyX = -3.8f, kKeyStep = 1.25f;
constexpr glm::vec3 kKeySize{0.75f, 0.5f, 0.55f};  // across, along the table, tall
constexpr std::array<Color, kKeys> kKeyColours{hex(0xff4d4d), hex(0xff9a1f), hex(0xffd21f),
                                               hex(0x3fdc6a), hex(0x2f9bff), hex(0x9b5cff)};
constexpr std::array<const char*, kKeys> kKeyNotes{"pinball/note_c", "pinball/note_d", "pinball/note_e",
                                                   "pinball/note_f", "pinball/note_g", "pinball/note_a"};

// The loop in stars() follows this list's length, so a star can be added here without touching it.
constexpr std::array<glm::vec2, 6> kStars{
    {{-2.7f, 0.1f}, {-1.8f, 0.75f}, {-0.9f, 1.05f}, {0.0f, 1.05f}, {0.9f, 0.75f}, {1.8f, 0.1f}}};
constexpr glm::vec2 kStarSwitch{kCentreX, -1.6f};
constexpr Color kGold = hex(0xffd21f);
constexpr Color kNoteUp = hex(0x1e2f7a);  // a key's note while the key is up

// A five-pointed star's outline in the x–z plane.
std::vector<glm::vec2> starOutline(float outer, float inner) {
  std::vector<glm::vec2> out;
  // Ten corners 36 degrees apart alternate between tip and notch, starting with a tip that points
  // up the table. With radii 0.42 and 0.19 the first two are (0, 0.42) and about (-0.11, 0.15).
  for (int i = 0; i < 10; ++i) {
    const float a = std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    out.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return out;
}

void bumpers(Scene& scene, const KidsTableParts& parts) {
  const ClipPtr pop = ui::sound("pinball/bumper");
  int n = 0;
  for (const BumperSpot& b : kBumpers) {
    SceneObject& o = scene.create("Bumper" + std::to_string(n++));
    o.transform().setLocalPosition(at(b.at));
    auto& solid = o.add<CylinderCollider3D>();
    solid.setRadius(kBumperRadius);
    solid.setHeight(kColliderHeight);
    // Raised by half its height, the cylinder stands on the object's origin instead of being
    // centred on it.
    solid.setOffset({0, kColliderHeight * 0.5f, 0});
    solid.setBounciness(0.5f);
    // The drawn parts hang under a child of their own, so the swelling scales the picture and
    // leaves the collider at its size.
    SceneObject& shape = o.createChild("Shape");
    stage::mesh(shape, "Body", Mesh::cylinder(kBumperRadius, 0.6f, 20), b.body, {0, 0.3f, 0});
    // The body ends at 0.6 and the cap, 0.08 thick and centred at 0.64, rests exactly on top of
    // it.
    MeshRenderer3D& cap = stage::mesh(shape, "Cap", Mesh::cylinder(kBumperRadius * 0.7f, 0.08f, 20), b.cap, {0, 0.64f, 0});
    auto& g = o.add<GenericComponent>();
    g.objectRenderer = cap;
    g.objectTransform = shape;
    g.audioSource = o.add<AudioSource>();
    g.soundClip = pop;
    g.POINTS_EFFECT = true;
    g.txtPointsTemplate = parts.popupTemplate;
    g.points = b.points;
    g.pointsColor = b.body;
    g.SCALE_EFFECT = true;
    g.addScale = {0.25f, 0.1f, 0.25f};
    g.COLOR_EFFECT = true;
    g.applyColor = kWhite;
    g.DIRECTIONAL_FORCE = true;
    g.explosionForce = 3300.0f;
  }
}

void hole(Scene& scene, const KidsTableParts& parts) {
  SceneObject& o = scene.create("BlackHole");
  // The origin sits at the height of a rolling ball's centre, so the trigger meets the ball at its
  // full width. Everything drawn below is lowered by kBallRadius to get back to the table.
  o.transform().setLocalPosition(at(kHole, kBallRadius));
  auto& area = o.add<SphereCollider3D>();
  area.setTrigger(true);
  area.setRadius(0.45f);
  // The pit's top lies 0.02 above the table and the rim's 0.0125, so the wider rim shows only as a
  // ring from 0.55 to 0.62.
  stage::mesh(o, "Pit", Mesh::cylinder(0.55f, 0.02f, 24), hex(0x1a0f3d), {0, -kBallRadius + 0.01f, 0}, -1).lit = false;
  stage::mesh(o, "Rim", Mesh::cylinder(0.62f, 0.015f, 24), hex(0x9b5cff), {0, -kBallRadius + 0.005f, 0}, -1);
  // Its front piece: eight lights round the hole, lit by the first ball in.
  SceneObject& lights = o.createChild("Lights");
  // The lights stand 45 degrees apart on a circle of 0.78, just outside the rim; the third, at 90
  // degrees, is straight up the table from the centre.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
    stage::mesh(lights, "Light" + std::to_string(i), Mesh::sphere(0.09f, 4, 8), hex(0xfff36b),
                {std::cos(a) * 0.78f, -kBallRadius + 0.08f, std::sin(a) * 0.78f})
        .lit = false;
  }
  lights.setActive(false);
  SceneObject& exit = scene.create("BlackHoleExit");
  exit.transform().setLocalPosition(at(kHoleExit, kBallRadius));
  auto& h = o.add<BlackHole>();
  h.pointsTemplate = parts.popupTemplate;
  h.pointsColor = hex(0xc28bff);
  h.audioSource = o.add<AudioSource>();
  h.soundClipIn = ui::sound("pinball/hole_in");
  h.soundClipOut = ui::sound("pinball/hole_out");
  h.ball = parts.ball;
  h.exitHoleTransform = exit;
  h.delantero = lights;
  h.DIRECTIONAL_IMPULSE = true;
  // Four parts left to one part up the table: from the exit, which lies left of the hole, this
  // drives the ball further away from it.
  h.forceX = -60.0f;
  h.forceZ = 15.0f;
}

void kickZone(TableBuilder& t, Scene& scene, const KidsTableParts& parts) {
  SceneObject& o = scene.create("ZoneImpulse");
  o.transform().setLocalPosition(at(kZone, kBallRadius));
  auto& area = o.add<BoxCollider3D>();
  area.setTrigger(true);
  area.setSize({0.7f, 1.0f, 0.7f});
  SceneObject& arrow = t.marking("Arrow", {{-0.35f, -0.45f}, {0.0f, 0.1f}, {0.35f, -0.45f}, {0.0f, -0.2f}}, hex(0x5ff0ff), &o);
  // The parent's origin is at ball height, so this drop lays the arrow 0.01 above the table, clear
  // of the field's surface.
  arrow.transform().setLocalPosition({0, -kBallRadius + 0.01f, 0});
  // The same arrow moved 0.5 up the table, so the two read as a trail in the direction of the
  // kick.
  SceneObject& arrow2 = t.marking("Arrow2", {{-0.35f, 0.05f}, {0.0f, 0.6f}, {0.35f, 0.05f}, {0.0f, 0.3f}}, hex(0x5ff0ff), &o);
  arrow2.transform().setLocalPosition({0, -kBallRadius + 0.01f, 0});
  auto& z = o.add<ZoneImpulse>();
  z.pointsTemplate = parts.popupTemplate;
  z.pointsColor = hex(0x5ff0ff);
  z.audioSource = o.add<AudioSource>();
  z.soundClip = ui::sound("pinball/zone");
  // Against 130 up the table, 9 across leans the kick only about 4 degrees to the right, away from
  // the side wall.
  z.impulseX = 9.0f;
  z.impulseZ = 130.0f;
  // A HitFlash has a single target, so the zone carries one for each arrow.
  for (SceneObject* a : {&arrow, &arrow2}) {
    auto& f = o.add<HitFlash>();
    f.target = a->get<MeshRenderer3D>();
    f.flashColour = kWhite;
    f.time = 0.4f;
  }
}

void piano(Scene& scene, const KidsTableParts& parts) {
  // The keys' frame: local x along x, local y up the table, local z down into it.
  SceneObject& keys = scene.create("Piano");
  // A quarter turn about x takes local (x, 2.2, -0.275) to (x, 0.275, 2.2) on the table: the sign
  // of local z is reversed, so raising something here means a smaller z.
  keys.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  SceneObject& voice = scene.create("PianoVoice");
  // Two and a half steps from the first key is the middle of the six, x = -0.675. Piano::finish()
  // shows the bonus at its sound player, so this spot also decides where that pop-up rises.
  voice.transform().setLocalPosition({kFirstKeyX + kKeyStep * 2.5f, 1.2f, kKeyRowZ});
  auto& source = voice.add<AudioSource>();
  const MeshPtr keyMesh = Mesh::box(kKeySize);
  const MeshPtr noteMesh = Mesh::quad({0.5f, 0.42f});
  const TexturePtr notePicture = Resources::texture("pinball/note");
  const ClipPtr tune = ui::sound("pinball/tune");
  const AnimClip keyLit = makeClip(
      {.name = "KeyLit",
       .length = 0.5f,
       .loop = true,
       .tracks = {
           {"",
            AnimProperty::Scale,
            {{0.0f, glm::vec3(1.0f), Ease::CubicInOut}, {0.25f, glm::vec3(1.35f), Ease::CubicInOut}, {0.5f, glm::vec3(1.0f)}}}}});
  std::vector<Ref<SceneObject>> set;
  std::vector<Piano*> scripts;
  for (int i = 0; i < kKeys; ++i) {
    SceneObject& key = keys.createChild("Key" + std::to_string(i));
    key.transform().setLocalPosition({kFirstKeyX + kKeyStep * static_cast<float>(i), kKeyRowZ, -kKeySize.z * 0.5f});
    key.add<MeshRenderer3D>(keyMesh, kKeyColours[static_cast<size_t>(i)]);
    auto& solid = key.add<BoxCollider3D>();
    solid.setSize(kKeySize);
    solid.setBounciness(0.3f);
    SceneObject& note = key.createChild("Note");
    // Local -z is up, so the note floats 0.01 above the key's top face; level with it, the two
    // surfaces would flicker.
    note.transform().setLocalPosition({0, 0, -kKeySize.z * 0.5f - 0.01f});
    auto& picture = note.add<MeshRenderer3D>(noteMesh, kNoteUp);  // white once the key is down
    picture.setTexture(notePicture);
    picture.lit = false;
    auto& p = key.add<Piano>();
    // Set by hand because SCALE_EFFECT stays off here, and Piano::start() falls back to its own
    // object only with that effect on. Without it the key could not go down. Pressed by 0.5, the
    // 0.55 tall key keeps 0.05 above the table.
    p.objectTransform = key;
    p.soundClip = ui::sound(kKeyNotes[static_cast<size_t>(i)]);
    p.soundClipFinish = tune;
    p.audioSource = source;
    p.POINTS_EFFECT = true;
    p.txtPointsTemplate = parts.popupTemplate;
    p.points = 25;
    p.pointsColor = kKeyColours[static_cast<size_t>(i)];
    p.DIRECTIONAL_FORCE = true;
    p.explosionForce = 1500.0f;
    p.sprite = picture;
    // The key's light: its note pulses while the key is lit. Three seconds
    // are six turns, so the note is at its own size when the light stops.
    auto& player = note.add<Animator>();
    player.addState(keyLit);
    player.defaultState = keyLit->name;
    // Off until Piano switches it on for a hit; otherwise the notes would pulse from the start.
    player.setEnabled(false);
    p.anim = player;
    set.emplace_back(key);
    scripts.push_back(&p);
  }
  // Done after the loop, when the list is complete: any key may be the last one pressed, and that
  // key's finish() has to reach all the others.
  for (Piano* p : scripts) p->arrayTecles = set;
}

void stars(Scene& scene, const KidsTableParts& parts) {
  SceneObject& group = scene.create("Stars");
  // The sound player stands outside the group, so switching the stars off does not switch it off
  // too.
  SceneObject& voice = scene.create("StarsVoice");
  auto& source = voice.add<AudioSource>();
  const MeshPtr starMesh = Mesh::extrude(starOutline(0.42f, 0.19f), 0.12f);
  const ClipPtr chime = ui::sound("pinball/star");
  std::vector<Ref<SceneObject>> all;
  for (size_t i = 0; i < kStars.size(); ++i) {
    SceneObject& star = group.createChild("Star" + std::to_string(i));
    star.transform().setLocalPosition(at(kStars[i], kBallRadius));
    auto& area = star.add<SphereCollider3D>();
    area.setTrigger(true);
    area.setRadius(0.35f);
    stage::mesh(star, "Shape", starMesh, kGold, {0, 0.05f, 0});
    // Its sparkles, on the screen over it.
    SceneObject& sparkles = ui::node(parts.canvas, "Sparkles" + std::to_string(i), {0, 0}, {10, 10});
    sparkles.add<WorldSparkles>().anchor = star;
    auto& ps = sparkles.add<ParticleSystem>();
    ps.burstOnEnable = 26;
    ps.maxParticles = 40;
    ps.speed = {300.0f, 650.0f};
    ps.spread = 180.0f;
    ps.gravity = 500.0f;
    ps.lifetime = {0.6f, 0.9f};
    ps.fadeTime = 0.4f;
    ps.size = {14.0f, 24.0f};
    ps.colors = {kGold, hex(0xffffff), hex(0xfff36b), hex(0xffb21f)};
    // The burst fires on being switched on, so the object has to wait switched off until the star
    // is hit.
    sparkles.setActive(false);
    auto& s = star.add<Star>();
    s.pointsTemplate = parts.popupTemplate;
    s.pointsColor = kGold;
    s.starsObjects = group;
    s.particleObject = sparkles;
    s.soundClip = chime;
    s.audioSource = source;
    all.emplace_back(star);
  }
  // The stars start hidden; the pad below holds the same group, along with the list of single
  // stars.
  group.setActive(false);

  SceneObject& pad = scene.create("ActiveStar");
  pad.transform().setLocalPosition(at(kStarSwitch, kBallRadius));
  auto& area = pad.add<SphereCollider3D>();
  area.setTrigger(true);
  area.setRadius(0.4f);
  auto& top = stage::mesh(pad, "Pad", Mesh::quad({0.9f, 0.9f}), kWhite, {0, -kBallRadius + 0.02f, 0}, -1);
  // The quad is made upright, so a quarter turn about x lays it flat on the table.
  top.object().transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  top.setTexture(Resources::texture("pinball/star_pad"));
  top.lit = false;
  auto& a = pad.add<ActiveStar>();
  a.txtPointsTemplate = parts.popupTemplate;
  a.pointsColor = hex(0xc28bff);
  a.starsObjects = group;
  a.stars = all;
  a.soundClip = ui::sound("pinball/star_switch");
  a.audioSource = pad.add<AudioSource>();
}

void kicker(Scene& scene) {
  SceneObject& o = scene.create("AjudaInicialKids");
  // At y 0.5 the collider, 1.0 tall, reaches from the table up to 1.0. The bar drawn for it is
  // only 0.4 tall and is lowered by 0.3 to stand on the table as well.
  o.transform().setLocalPosition({kCentreX, 0.5f, -7.7f});
  auto& solid = o.add<BoxCollider3D>();
  solid.setSize({1.6f, 1.0f, 0.3f});
  auto& body = stage::mesh(o, "Bar", Mesh::box({1.6f, 0.4f, 0.3f}), hex(0xff8a1f), {0, -0.3f, 0});
  auto& k = o.add<AjudaInicialKids>();
  k.audioSource = o.add<AudioSource>();
  k.soundClip = ui::sound("pinball/kicker");
  // With 150 up the table, a sideways part between -25 and 25 turns the kick by at most about 9.5
  // degrees either way. impulseY keeps its default of 0, so nothing lifts the ball off the table.
  k.impulseXmin = -25.0f;
  k.impulseXmax = 25.0f;
  k.impulseZ = 150.0f;
  auto& f = o.add<HitFlash>();
  f.target = body;
  f.flashColour = hex(0xfff36b);
}

}  // namespace

// The pop-up template, ball, canvas and drain in parts must exist before this call, as the helpers
// wire them straight into the new components.
void buildKidsElements(TableBuilder& t, Scene& scene, const KidsTableParts& parts) {
  bumpers(scene, parts);
  hole(scene, parts);
  kickZone(t, scene, parts);
  piano(scene, parts);
  stars(scene, parts);
  kicker(scene);
  auto& wake = parts.ball.add<RestKick>();
  wake.drain = parts.out;
  // These two corners span the serve lane from the table's foot to the lid's lower end, the same
  // rectangle that buildGame4KidsPinball() paints as the lane's floor.
  wake.laneMin = {kLaneWall, kBottom};
  wake.laneMax = {kOuterRight, kLidLow};
}

}  // namespace game
