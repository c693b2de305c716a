/*
 * Builds four keyframed clips that move a figure by its "Body" and swap two mouth objects by
 * switching one on as the other goes off. Each clip keys the body's position, rotation and scale
 * and both mouths, so starting one replaces what another left halfway. The game starts clips by
 * their name strings, so these must stay in step with the callers.
 */
#include "game/colors/figure_clips.h"

namespace game::figure_clips {

using namespace engine;
using P = AnimProperty;

namespace {
// Serves both as the zero offset and as the zero rotation.
const glm::vec3 kRest{0.0f};
const glm::vec3 kFull{1.0f};
glm::vec3 lift(float y) { return {0.0f, y, 0.0f}; }
glm::vec3 turnZ(float degrees) { return {0.0f, 0.0f, degrees}; }
glm::vec3 turnX(float degrees) { return {degrees, 0.0f, 0.0f}; }
}  // namespace

// The single keys at 0 hold the body upright, at full size and with the mouth closed. The bob ends
// where it began, so the loop has no jump.
AnimClip idle() {
  return makeClip(
      {.name = "idle",
       .length = 1.6f,
       .loop = true,
       .tracks = {{"Body", P::Position, {{0.0f, kRest, Ease::CubicInOut}, {0.8f, lift(0.12f), Ease::CubicInOut}, {1.6f, kRest}}},
                  {"Body", P::Rotation, {{0.0f, kRest}}},
                  {"Body", P::Scale, {{0.0f, kFull}}},
                  {"Body/MouthOpen", P::Active, {{0.0f, false}}},
                  {"Body/Mouth", P::Active, {{0.0f, true}}}}});
}

// Negative z points down the lane, towards the arriving ball. The body squashes at 0.2 s, swells
// at 0.45 s, and the mouth shuts at 0.6 s, before the body is back at rest.
AnimClip attack() {
  return makeClip({.name = "attack_1",
                   .length = 0.9f,
                   .tracks = {{"Body",
                               P::Position,
                               {{0.0f, kRest, Ease::CubicOut},
                                {0.2f, glm::vec3(0, 0.2f, -0.6f)},
                                {0.45f, glm::vec3(0, 0.1f, -0.3f), Ease::CubicInOut},
                                {0.9f, kRest}}},
                              {"Body",
                               P::Scale,
                               {{0.0f, kFull, Ease::CubicOut},
                                {0.2f, glm::vec3(1.15f, 0.9f, 1.15f)},
                                {0.45f, glm::vec3(1.2f, 1.2f, 1.2f), Ease::CubicInOut},
                                {0.9f, kFull}}},
                              {"Body", P::Rotation, {{0.0f, kRest}, {0.2f, turnX(-12)}, {0.5f, kRest}}},
                              {"Body/MouthOpen", P::Active, {{0.0f, true}, {0.6f, false}}},
                              {"Body/Mouth", P::Active, {{0.0f, false}, {0.6f, true}}}}});
}

// The swings fade from 16 degrees to 10, 6 and 0. The eyes must return to full size by the last
// key, because no other clip here keys them.
AnimClip panic() {
  return makeClip(
      {.name = "panic",
       .length = 1.0f,
       .tracks = {{"Body",
                   P::Rotation,
                   {{0.0f, turnZ(0)},
                    {0.1f, turnZ(-16)},
                    {0.25f, turnZ(16)},
                    {0.4f, turnZ(-16)},
                    {0.55f, turnZ(16)},
                    {0.7f, turnZ(-10)},
                    {0.85f, turnZ(6)},
                    {1.0f, turnZ(0)}}},
                  {"Body", P::Position, {{0.0f, kRest}, {0.1f, lift(0.35f)}, {0.3f, kRest}}},
                  {"Body", P::Scale, {{0.0f, kFull}}},
                  {"Body/Eyes",
                   P::Scale,
                   {{0.0f, kFull, Ease::CubicOut}, {0.1f, glm::vec3(1.35f)}, {0.85f, glm::vec3(1.35f)}, {1.0f, kFull}}},
                  {"Body/MouthOpen", P::Active, {{0.0f, true}, {1.0f, false}}},
                  {"Body/Mouth", P::Active, {{0.0f, false}, {1.0f, true}}}}});
}

// The turn ends at -360 degrees, which looks the same as 0, so the wrap at 1.5 s shows no spin
// back. The body lands at 1.0 s, squashed, and recovers by 1.2 s.
AnimClip loopDaLoop() {
  return makeClip(
      {.name = "loop_da_loop",
       .length = 1.5f,
       .loop = true,
       .tracks = {{"Body",
                   P::Position,
                   {{0.0f, kRest, Ease::CubicOut}, {0.5f, lift(2.2f), Ease::CubicIn}, {1.0f, kRest}, {1.5f, kRest}}},
                  {"Body", P::Rotation, {{0.0f, turnX(0), Ease::CubicInOut}, {1.0f, turnX(-360)}, {1.5f, turnX(-360)}}},
                  {"Body",
                   P::Scale,
                   {{0.0f, glm::vec3(1.1f, 0.85f, 1.1f), Ease::CubicOut},
                    {0.2f, kFull},
                    {1.0f, glm::vec3(1.1f, 0.85f, 1.1f)},
                    {1.2f, kFull}}},
                  {"Body/MouthOpen", P::Active, {{0.0f, true}}},
                  {"Body/Mouth", P::Active, {{0.0f, false}}}}});
}

}  // namespace game::figure_clips
