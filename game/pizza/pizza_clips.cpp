/*
 * Builds two animation clips as keyframe tables, whose track paths name children of the object
 * that holds the Animator.
 */
#include "game/pizza/pizza_clips.h"

namespace game::pizza_clips {

using namespace engine;
using P = AnimProperty;

namespace {
constexpr float kCutTime = 100.0f / 60.0f;
glm::vec3 spin(float degrees) { return {0.0f, 0.0f, degrees}; }
glm::vec3 uniform(float s) { return {s, s, 1.0f}; }
}  // namespace

AnimClip appear() {
  return makeClip(
      {.name = "Appear",
       .length = 0.3f,
       .tracks = {{"", P::Scale, {{0.0f, uniform(0.0f), Ease::CubicOut}, {0.18f, uniform(1.25f)}, {0.3f, uniform(1.0f)}}}}});
}

// The wheel spins four times about its own centre while the arm carries it round once. The extra
// 0.15 s keeps the wheel in view at rest before the last key hides it.
AnimClip cut() {
  return makeClip({.name = "Cut",
                   .length = kCutTime + 0.15f,
                   .tracks = {{"Arm", P::Rotation, {{0.0f, spin(0.0f)}, {kCutTime, spin(-360.0f)}}},
                              {"Arm/Wheel", P::Rotation, {{0.0f, spin(0.0f)}, {kCutTime, spin(-1440.0f)}}},
                              {"Arm/Wheel", P::Active, {{0.0f, true}, {kCutTime + 0.15f, false}}}},
                   .events = {{0.0f, "PlaySound"}}});
}

}  // namespace game::pizza_clips
