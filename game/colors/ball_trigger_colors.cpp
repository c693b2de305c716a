/*
 * Judges a ball by name on contact and writes the result into the controller's shared bar.
 * Switching the ball off hands control back: the controller's fixedUpdate draws a new one once it
 * finds none active.
 */
#include "game/colors/ball_trigger_colors.h"

#include "game/colors/game12_colors.h"

namespace game {

using namespace engine;

void BallTriggerColors::onTriggerEnter3D(Collider3D& other) {
  Game12_Colors* owner = game.get();
  if (!owner) return;
  // Figures and balls are matched by name only.
  const bool right = other.object().name() == object().name();
  Animator* figure = anim[static_cast<size_t>(owner->CARRIL)].get();
  if (right) {
    if (audioSrc && soundEat) audioSrc->playOneShot(soundEat);
    owner->fillAmount += Game12_Colors::kRightGain;
    if (figure) figure->play("attack_1");
  } else {
    if (audioSrc && soundFallo) audioSrc->playOneShot(soundFallo);
    owner->fillAmount -= Game12_Colors::kWrongLoss;
    if (owner->fillAmount < 0.0f) owner->fillAmount = 0.0f;
    if (figure) figure->play("panic");
  }
  owner->RestartVelocity();
  object().setActive(false);
  const int r = Random::range(0, 3);
  // The x must be a kLaneX value: laneOf compares almost exactly and takes anything else for lane
  // 2.
  transform().setLocalPosition({Game12_Colors::kLaneX[static_cast<size_t>(r)], Game12_Colors::kBallY, 0.0f});
}

}  // namespace game
