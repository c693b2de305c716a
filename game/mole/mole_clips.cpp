/*
 * Builds the keyframe clips that move the moles, the hammer, the breaking helmet, the score popup
 * and the opening sign. The scene builder gives each clip to an Animator or a WAMAnimateUI, and
 * track paths start at that component's object, so renaming a child such as Body or Strike there
 * means renaming it here. Mole clips join up through shared poses: show and hit end in the
 * standing pose from which hide starts. Events go out by name, such as RemoveTarget once a mole is
 * down.
 */
#include "game/mole/mole_clips.h"

namespace game::mole_clips {

using namespace engine;
using P = AnimProperty;

namespace {
// The mole's picture when up, and when down in its hole (squashed, behind the front rim).
const glm::vec3 kUp{0.0f, 0.55f, 0.0f};
// The scene places the template's Body at this same height, so a new mole is hidden before its
// first clip runs.
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};
const glm::vec3 kFull{1.0f, 1.0f, 1.0f};
const glm::vec3 kSquashed{0.9f, 0.6f, 1.0f};
const glm::vec3 kUpright{0.0f};
const char* kFace = "mole/mole";
const char* kOuch = "mole/mole_ouch";
const char* kDizzy = "mole/mole_dizzy";

glm::vec3 spin(float degrees) { return {0.0f, 0.0f, degrees}; }
glm::vec3 uniform(float s) { return {s, s, 1.0f}; }
}  // namespace

// Rises past the standing height (0.68 against 0.55), stretched thin, then settles. The one-key
// tracks set the upright turn, plain face and hidden stars, so nothing of a blow's pose carries
// over.
AnimClip show() {
  return makeClip(
      {.name = "MoleShow",
       .length = 0.25f,
       .tracks = {{"Body", P::Position, {{0.0f, kDown, Ease::CubicOut}, {0.18f, glm::vec3(0, 0.68f, 0)}, {0.25f, kUp}}},
                  {"Body", P::Scale, {{0.0f, kSquashed}, {0.18f, glm::vec3(0.94f, 1.08f, 1)}, {0.25f, kFull}}},
                  {"Body", P::Rotation, {{0.0f, kUpright}}},
                  {"Body", P::Sprite, {{0.0f, kFace}}},
                  {"Body/Stars", P::Active, {{0.0f, false}}}}});
}

// The removal event shares its time with the last kDown key; fired earlier, it would come while
// the mole is still in sight.
AnimClip hide() {
  return makeClip({.name = "MoleHide",
                   .length = 0.3f,
                   .tracks = {{"Body", P::Position, {{0.0f, kUp, Ease::CubicIn}, {0.3f, kDown}}},
                              {"Body", P::Scale, {{0.0f, kFull}, {0.3f, kSquashed}}}},
                   .events = {{0.3f, "RemoveTarget"}}});
}

// The whole visit in one clip: up by 0.14, standing until 0.6, down at 0.85, so it needs neither
// show nor hide.
AnimClip quick() {
  return makeClip({.name = "MoleQuick",
                   .length = 0.85f,
                   .tracks = {{"Body",
                               P::Position,
                               {{0.0f, kDown, Ease::CubicOut}, {0.14f, kUp}, {0.6f, kUp, Ease::CubicIn}, {0.85f, kDown}}},
                              {"Body", P::Scale, {{0.0f, kSquashed}, {0.14f, kFull}, {0.6f, kFull}, {0.85f, kSquashed}}},
                              {"Body", P::Rotation, {{0.0f, kUpright}}},
                              {"Body", P::Sprite, {{0.0f, kFace}}},
                              {"Body/Stars", P::Active, {{0.0f, false}}}},
                   .events = {{0.85f, "RemoveTarget"}}});
}

// A blow the mole survives: it ends standing with its plain face back, and sends no RemoveTarget.
// The single Position key puts a mole caught while rising at full height at once.
AnimClip hit() {
  return makeClip({.name = "MoleHit",
                   .length = 0.4f,
                   .tracks = {{"Body", P::Position, {{0.0f, kUp}}},
                              {"Body", P::Sprite, {{0.0f, kOuch}, {0.4f, kFace}}},
                              {"Body",
                               P::Rotation,
                               {{0.0f, spin(0)}, {0.05f, spin(-12)}, {0.15f, spin(10)}, {0.25f, spin(-6)}, {0.35f, spin(0)}}},
                              {"Body", P::Scale, {{0.0f, glm::vec3(1.18f, 0.82f, 1), Ease::CubicOut}, {0.2f, kFull}}}},
                   .events = {{0.0f, "PlaySound"}}});
}

// Squashed flat for 0.4 seconds, then down. The stars go out just as the sinking starts: they are
// drawn in front of the hole's rim, which would not hide them.
AnimClip smack() {
  const glm::vec3 flat{1.4f, 0.5f, 1.0f};
  const glm::vec3 low{0.0f, 0.2f, 0.0f};
  return makeClip({.name = "MoleSmack",
                   .length = 0.7f,
                   .tracks = {{"Body", P::Sprite, {{0.0f, kDizzy}}},
                              {"Body", P::Rotation, {{0.0f, kUpright}}},
                              {"Body", P::Scale, {{0.0f, flat}, {0.4f, flat}, {0.7f, kSquashed}}},
                              {"Body", P::Position, {{0.0f, low}, {0.4f, low, Ease::CubicIn}, {0.7f, kDown}}},
                              {"Body/Stars", P::Active, {{0.0f, true}, {0.4f, false}}},
                              {"Body/Stars", P::Rotation, {{0.0f, spin(0)}, {0.4f, spin(200)}}}},
                   .events = {{0.7f, "RemoveTarget"}}});
}

// A hop with one full turn; 360 degrees looks the same as upright, so the mole sinks straight. The
// stars are Body's children and turn with it, so their own -220 leaves them 360 - 220 = 140
// degrees round at 0.45.
AnimClip whack() {
  return makeClip(
      {.name = "MoleWhack",
       .length = 0.7f,
       .tracks = {{"Body", P::Sprite, {{0.0f, kDizzy}}},
                  {"Body", P::Rotation, {{0.0f, spin(0), Ease::CubicOut}, {0.45f, spin(360)}}},
                  {"Body", P::Scale, {{0.0f, kFull}, {0.45f, kFull}, {0.7f, kSquashed}}},
                  {"Body",
                   P::Position,
                   {{0.0f, kUp, Ease::CubicOut}, {0.25f, glm::vec3(0, 0.85f, 0)}, {0.45f, kUp, Ease::CubicIn}, {0.7f, kDown}}},
                  {"Body/Stars", P::Active, {{0.0f, true}, {0.45f, false}}},
                  {"Body/Stars", P::Rotation, {{0.0f, spin(0)}, {0.45f, spin(-220)}}}},
       .events = {{0.7f, "RemoveTarget"}}});
}

// Starts knocked down to 0.3, bounces to 0.5 and sags to 0.4 before sinking, rocking less each
// way.
AnimClip thud() {
  return makeClip(
      {.name = "MoleThud",
       .length = 0.65f,
       .tracks = {{"Body", P::Sprite, {{0.0f, kDizzy}}},
                  {"Body", P::Rotation, {{0.0f, spin(0)}, {0.1f, spin(8)}, {0.25f, spin(-5)}, {0.4f, spin(0)}}},
                  {"Body", P::Scale, {{0.0f, glm::vec3(1.25f, 0.75f, 1)}, {0.15f, kFull}, {0.4f, kFull}, {0.65f, kSquashed}}},
                  {"Body",
                   P::Position,
                   {{0.0f, glm::vec3(0, 0.3f, 0), Ease::CubicOut},
                    {0.15f, glm::vec3(0, 0.5f, 0), Ease::CubicIn},
                    {0.4f, glm::vec3(0, 0.4f, 0), Ease::CubicIn},
                    {0.65f, kDown}}},
                  {"Body/Stars", P::Active, {{0.0f, true}, {0.4f, false}}},
                  {"Body/Stars", P::Rotation, {{0.0f, spin(0)}, {0.4f, spin(180)}}}},
       .events = {{0.65f, "RemoveTarget"}}});
}

namespace {
// Shared by both hammer clips, so a swing starts and ends exactly in the resting pose.
const glm::vec3 kRaised = spin(-18.0f);
}  // namespace

// A pose rather than a movement, hence the zero length. It also switches Strike and Impact off, so
// a swing cut short leaves no live trigger behind.
AnimClip hammerIdle() {
  return makeClip({.name = "HammerIdle",
                   .length = 0.0f,
                   .tracks = {{"Arm", P::Rotation, {{0.0f, kRaised}}},
                              {"Strike", P::Active, {{0.0f, false}}},
                              {"Arm/Impact", P::Active, {{0.0f, false}}}}});
}

// Strike is on only for the first 0.12 seconds, so the hammer cannot hit while it lifts again. It
// hangs from the hammer's root, not from Arm, so the swing does not move it. Impact appears at
// 0.05, as the arm reaches the bottom.
AnimClip hammerDown() {
  return makeClip(
      {.name = "HammerDown",
       .length = 0.32f,
       .tracks = {{"Arm",
                   P::Rotation,
                   {{0.0f, kRaised, Ease::CubicIn}, {0.05f, spin(4)}, {0.1f, spin(0), Ease::CubicInOut}, {0.32f, kRaised}}},
                  {"Strike", P::Active, {{0.0f, true}, {0.12f, false}}},
                  {"Arm/Impact", P::Active, {{0.0f, false}, {0.05f, true}, {0.17f, false}}},
                  {"Arm/Impact", P::Scale, {{0.05f, uniform(0.5f), Ease::CubicOut}, {0.17f, uniform(1.2f)}}}},
       .events = {{0.0f, "PlaySound"}}});
}

AnimClip helmetBreak() {
  // Side is -1 or 1 and mirrors the flight: the left half goes from x -0.22 to -1.3 and turns 95
  // degrees, the right one the opposite way. The 0.22 matches where the scene places the halves,
  // so they part without a jump.
  auto piece = [](const char* path, float side) {
    return std::vector<AnimationTrack>{
        {path, P::Position, {{0.0f, glm::vec3(0.22f * side, 0, 0), Ease::CubicOut}, {0.8f, glm::vec3(1.3f * side, -0.9f, 0)}}},
        {path, P::Rotation, {{0.0f, spin(0)}, {0.8f, spin(-95.0f * side)}}},
        {path, P::Alpha, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}}}};
  };
  AnimationClip clip{.name = "Break", .length = 0.8f};
  for (const char* path : {"Left", "Right"}) {
    // The first letter picks the side: a path starting with L flies left, any other right.
    const auto tracks = piece(path, path[0] == 'L' ? -1.0f : 1.0f);
    clip.tracks.insert(clip.tracks.end(), tracks.begin(), tracks.end());
  }
  return makeClip(std::move(clip));
}

// Text starts at 70, the lift the scene gives it, and climbs to 180 while Burst stays put. Both
// have faded out by 0.9, when the scene's timer removes the popup.
AnimClip popup() {
  return makeClip(
      {.name = "Popup",
       .length = 0.9f,
       .tracks = {{"Burst", P::Scale, {{0.0f, uniform(0.3f), Ease::CubicOut}, {0.12f, uniform(1.2f)}, {0.25f, uniform(1.0f)}}},
                  {"Burst", P::Alpha, {{0.0f, 1.0f}, {0.55f, 1.0f}, {0.9f, 0.0f}}},
                  {"Text", P::Position, {{0.0f, glm::vec3(0, 70, 0), Ease::CubicOut}, {0.9f, glm::vec3(0, 180, 0)}}},
                  {"Text", P::Scale, {{0.0f, uniform(0.5f), Ease::CubicOut}, {0.15f, uniform(1.25f)}, {0.3f, uniform(1.0f)}}},
                  {"Text", P::Alpha, {{0.0f, 1.0f}, {0.6f, 1.0f}, {0.9f, 0.0f}}}}});
}

// The two signs change places at 0.8, where Ready has just faded to nothing. Go is clear by 1.6, a
// little before the scene's timer removes the sign at 1.7.
AnimClip readyGo() {
  return makeClip(
      {.name = "ReadyGo",
       .length = 1.6f,
       .tracks = {{"Ready", P::Active, {{0.0f, true}, {0.8f, false}}},
                  {"Ready", P::Scale, {{0.0f, uniform(0.0f), Ease::CubicOut}, {0.25f, uniform(1.15f)}, {0.4f, uniform(1.0f)}}},
                  {"Ready", P::Alpha, {{0.0f, 1.0f}, {0.65f, 1.0f}, {0.8f, 0.0f}}},
                  {"Go", P::Active, {{0.0f, false}, {0.8f, true}}},
                  {"Go", P::Scale, {{0.8f, uniform(0.2f), Ease::CubicOut}, {1.0f, uniform(1.3f)}, {1.1f, uniform(1.1f)}}},
                  {"Go", P::Alpha, {{0.0f, 1.0f}, {1.25f, 1.0f}, {1.6f, 0.0f}}}}});
}

}  // namespace game::mole_clips
