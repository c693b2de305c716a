#include "game/pizza/pizza_pieces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_pace.h"

namespace game {

using namespace engine;

// ---- PizzaHelp ----

void PizzaHelp::OnTouchBegin(const TouchPayload&) { object().setActive(false); }

// Matches by sprite name and skips inactive pieces; the first match in child order wins.
SceneObject* PizzaHelp::wantedPiece() const {
  if (!listTouch) return nullptr;
  for (const auto& p : listTouch->children()) {
    const auto* img = p->get<Image>();
    if (p->activeSelf() && img && img->spriteName() == wanted) return p.get();
  }
  return nullptr;
}

void PizzaHelp::update() {
  SceneObject* from = wantedPiece();
  if (!from || !zonaContacte || !hand || !ghost) return;
  FramePace::decoration();  // a help: 30 frames a second show it as well
  if (const auto* picture = from->get<Image>()) ghost->setSprite(picture->sprite());

  // One round of 3 s: press on the piece, carry it onto the pizza, hold it there, pause.
  constexpr float kPress = 0.5f, kCarry = 1.4f, kHold = 0.6f, kPause = 0.5f;
  clock_ = std::fmod(clock_ + Time::delta(), kPress + kCarry + kHold + kPause);
  const glm::vec3 a = from->transform().position(), b = zonaContacte->transform().position();
  const float t = applyEase(Ease::CubicInOut, std::clamp((clock_ - kPress) / kCarry, 0.0f, 1.0f));
  const glm::vec3 at = a + (b - a) * t;
  const bool shown = clock_ < kPress + kCarry + kHold;
  hand->setActive(shown);
  ghost->object().setActive(shown);
  hand->transform().setPosition(at);
  ghost->transform().setPosition(at);
  // The copy fades in as it is picked up.
  ghost->setColor({1, 1, 1, 0.8f * std::clamp(clock_ / kPress, 0.0f, 1.0f)});
}

// ---- SoundOnEvent ----

void SoundOnEvent::awake() {
  on("PlaySound", [this](const Message&) {
    if (auto* source = require<AudioSource>(); source && sound) source->playOneShot(sound);
  });
}

}  // namespace game
