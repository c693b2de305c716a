#include "game/characters/characters_help.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_pace.h"
#include "game/characters/game11_characters.h"

namespace game {

using namespace engine;

namespace {
// One round of 2.2 s: press at the face's left, swipe to its right, hold, lift and pause.
constexpr float kPress = 0.4f, kSwipe = 0.8f, kHold = 0.4f, kPause = 0.6f;
constexpr float kFrom = -0.6f, kTo = 0.6f;  // of the face's half width
}  // namespace

void CharactersHelp::onEnable() {
  TouchListener::onEnable();
  clock_ = 0.0f;
}

void CharactersHelp::OnTouchBegin(const TouchPayload&) { object().setActive(false); }

void CharactersHelp::update() {
  const Game11_Characters* g = game.get();
  SceneObject* h = hand.get();
  if (!g || !h) return;
  FramePace::decoration();  // a help: 30 frames a second show it as well
  clock_ = std::fmod(clock_ + Time::delta(), kPress + kSwipe + kHold + kPause);
  const float t = applyEase(Ease::CubicInOut, std::clamp((clock_ - kPress) / kSwipe, 0.0f, 1.0f));
  const glm::vec2 at = g->faceOnScreen(row, kFrom + (kTo - kFrom) * t);
  h->setActive(clock_ < kPress + kSwipe + kHold);
  h->transform().setPosition({at.x, at.y, 0.0f});
}

}  // namespace game
